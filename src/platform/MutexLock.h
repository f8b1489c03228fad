// The operating-system lock behind a Mutex: recursive, owned by a thread,
// unnamed or shared by name between the processes of the user, and telling
// the next waiter when an owner ended while holding it.
#ifndef REZIDIDAZI_SRC_PLATFORM_MUTEXLOCK_H
#define REZIDIDAZI_SRC_PLATFORM_MUTEXLOCK_H

#include "platform/WaitAnswer.h"

namespace ReZididAzi::platform {

// Defined by each backend.
class MutexLock;

// Makes the lock: unnamed for a null `name`, otherwise the one lock of that
// name. `created` tells whether this call made it (false when the name
// existed). Null when the platform refused. Never logs, never throws.
MutexLock* OpenMutexLock(const char* name, bool& created);

// Waits `timeout` milliseconds (kWaitWithoutLimit: no limit; 0: one test).
// A null `lock` answers what the platform's wait on a missing lock answers.
// The uncontended path is one platform call and allocates nothing.
WaitAnswer WaitForMutexLock(MutexLock* lock, unsigned int timeout);

// Gives up one level of ownership; false when the calling thread does not
// own the lock.
bool ReleaseMutexLock(MutexLock& lock);

// Closes the lock. `heldInThisProcess`: this process's record shows a hold
// by one of its threads (the closing thread's own holds of an unnamed lock
// are given up before; a thread that ended while holding still shows). A
// held lock stays usable for its holder and, when named, for the other
// processes, which recover the hold as abandoned once its thread ends.
void CloseMutexLock(MutexLock* lock, bool heldInThisProcess);

}  // namespace ReZididAzi::platform

#endif
