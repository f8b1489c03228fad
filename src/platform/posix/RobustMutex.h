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
// is made consistent here. Out of line, so that the inline lock calls below
// stay short.
[[gnu::noinline]] WaitAnswer AnswerOf(pthread_mutex_t* mutex, int error);

// Waits without limit. The uncontended path is inline: one platform call.
inline WaitAnswer LockRobustMutex(pthread_mutex_t* mutex) {
  const int error = pthread_mutex_lock(mutex);
  if (__builtin_expect(error == 0, 1)) return kAcquiredAnswer;
  return AnswerOf(mutex, error);
}
// A single test; kTimedOut when another thread holds the mutex.
inline WaitAnswer TryLockRobustMutex(pthread_mutex_t* mutex) {
  const int error = pthread_mutex_trylock(mutex);
  if (__builtin_expect(error == 0, 1)) return kAcquiredAnswer;
  return AnswerOf(mutex, error);
}
// Waits at most `timeoutMs` milliseconds, measured on CLOCK_MONOTONIC.
WaitAnswer LockRobustMutexFor(pthread_mutex_t* mutex, unsigned int timeoutMs);

// For a mutex shared between processes: waits at most `timeoutMs`
// milliseconds, or without limit for kWaitWithoutLimit, looking again at
// least every kSharedWaitSliceMs. A waiter that is woken and then killed
// before it takes the mutex takes the wake-up with it; the kernel passes it
// on only while the mutex stays free, so without the slices the other
// waiters could sleep for good.
WaitAnswer LockSharedRobustMutex(pthread_mutex_t* mutex, unsigned int timeoutMs);
inline constexpr unsigned int kSharedWaitSliceMs = 100;

// The CLOCK_MONOTONIC time `timeoutMs` milliseconds from now.
timespec MonotonicDeadline(unsigned int timeoutMs);

inline bool IsEarlier(const timespec& one, const timespec& other) {
  return one.tv_sec < other.tv_sec || (one.tv_sec == other.tv_sec && one.tv_nsec < other.tv_nsec);
}

}  // namespace ReZididAzi::platform

#endif
