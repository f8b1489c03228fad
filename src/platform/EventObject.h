// The platform event behind Event: manual or automatic reset, created not
// signalled. Every function accepts the null object of a failed creation and
// then fails as the platform does for a missing object.
#ifndef REZIDIDAZI_SRC_PLATFORM_EVENTOBJECT_H
#define REZIDIDAZI_SRC_PLATFORM_EVENTOBJECT_H

#include "platform/WaitAnswer.h"

namespace ReZididAzi {
struct EventData;
}

namespace ReZididAzi::platform {

// Null when the platform could not make it. Never throws.
EventData* CreateEventObject(bool manualReset);
void DestroyEventObject(EventData* event);

// False when the platform refused.
bool SetEventObject(EventData* event);
bool ResetEventObject(EventData* event);

// 0 tests once, kWaitWithoutLimit waits without limit. A successful wait on an
// automatic-reset event consumes the signal.
WaitAnswer WaitEventObject(EventData* event, unsigned int timeoutMs);

}  // namespace ReZididAzi::platform

#endif
