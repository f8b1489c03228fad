// The platform semaphore behind Semaphore: a count between 0 and a maximum,
// unnamed or shared by name with the other processes of the user. Every
// function accepts the null object of a failed creation and then fails as
// the platform does for a missing object.
#ifndef REZIDIDAZI_SRC_PLATFORM_SEMAPHOREOBJECT_H
#define REZIDIDAZI_SRC_PLATFORM_SEMAPHOREOBJECT_H

#include <cstdint>

#include "platform/WaitAnswer.h"

namespace ReZididAzi {
struct SemaphoreData;
}

namespace ReZididAzi::platform {

// The counts are those the caller checked: 1 <= maximum, 0 <= initial <=
// maximum. A null or empty name makes an unnamed semaphore; a named one
// that exists already keeps its own counts. Null on failure; never throws.
SemaphoreData* CreateSemaphoreObject(int32_t initialCount, int32_t maximumCount, const char* name);
void DestroySemaphoreObject(SemaphoreData* semaphore);

// Adds one unit; false when the count is at its maximum or the platform
// refused.
bool ReleaseSemaphoreObject(SemaphoreData* semaphore);

// Takes one unit. 0 tests once, kWaitWithoutLimit waits without limit.
WaitAnswer WaitSemaphoreObject(SemaphoreData* semaphore, unsigned int timeoutMs);

}  // namespace ReZididAzi::platform

#endif
