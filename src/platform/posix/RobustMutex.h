// Robust pthread mutexes: the lock behind Mutex, and the guard of the
// shared state of other named objects.
#ifndef REZIDIDAZI_SRC_PLATFORM_POSIX_ROBUSTMUTEX_H
#define REZIDIDAZI_SRC_PLATFORM_POSIX_ROBUSTMUTEX_H

#include <pthread.h>
#include <time.h>

#include "platform/WaitAnswer.h"

namespace ReZididAzi::platform {

enum class MutexSharing { kProcessPrivate, kProcessShared };
enum class MutexNesting { kPlain, kRecursive };

// Initialises a robust mutex that reports EPERM to a thread that unlocks
// without owning it. Returns 0 or the error.
int InitRobustMutex(pthread_mutex_t* mutex, MutexSharing sharing, MutexNesting nesting);

// The answer of a lock call that did not simply succeed: an abandoned owner
// is made consistent here.
WaitAnswer AnswerOf(pthread_mutex_t* mutex, int error);

// Waits without limit. The uncontended path is inline: one platform call.
inline WaitAnswer LockRobustMutex(pthread_mutex_t* mutex) {
  const int error = pthread_mutex_lock(mutex);
  return error == 0 ? kAcquiredAnswer : AnswerOf(mutex, error);
}
// A single test; kTimedOut when another thread holds the mutex.
inline WaitAnswer TryLockRobustMutex(pthread_mutex_t* mutex) {
  const int error = pthread_mutex_trylock(mutex);
  return error == 0 ? kAcquiredAnswer : AnswerOf(mutex, error);
}
// Waits at most `timeoutMs` milliseconds, measured on CLOCK_MONOTONIC.
WaitAnswer LockRobustMutexFor(pthread_mutex_t* mutex, unsigned int timeoutMs);

// The CLOCK_MONOTONIC time `timeoutMs` milliseconds from now.
timespec MonotonicDeadline(unsigned int timeoutMs);

}  // namespace ReZididAzi::platform

#endif
