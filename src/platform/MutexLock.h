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

// Waits `timeout` milliseconds (kWaitWithoutLimit: no limit; 0: one test)
// and returns the outcome; `answer` is written only when the outcome is not
// kAcquired, so that the uncontended path keeps it in a register. A null
// `lock` answers what the platform's wait on a missing lock answers. The
// uncontended path is one platform call and allocates nothing.
WaitOutcome WaitForMutexLock(MutexLock* lock, unsigned int timeout, WaitAnswer& answer);

// Gives up one level of ownership. True when that FAILED (the calling thread
// does not own the lock): the sense of Mutex::Release, which then passes the
// answer on in a tail call.
bool ReleaseMutexLockFails(MutexLock& lock);

// The same two for a lock made without a name, which skip the test of the
// kind of lock.
WaitOutcome WaitForUnnamedMutexLock(MutexLock& lock, unsigned int timeout, WaitAnswer& answer);
bool ReleaseUnnamedMutexLockFails(MutexLock& lock);

// Gives up every level of ownership that the calling thread holds; nothing
// when it holds none. Never tries a release that would fail.
void ReleaseHoldsOfCallingThread(MutexLock& lock);

// Closes the lock. `heldInThisProcess`, for a named lock: this process's
// record shows a hold by one of its threads (a thread that ended while
// holding still shows). An unnamed lock keeps no record and always passes
// false; the closing thread's own holds of it are given up before. A held
// lock stays usable for its holder and, when named, for the other
// processes, which recover the hold as abandoned once its thread ends.
void CloseMutexLock(MutexLock* lock, bool heldInThisProcess);

}  // namespace ReZididAzi::platform

#endif
