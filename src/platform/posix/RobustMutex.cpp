#include "platform/posix/RobustMutex.h"

#include <errno.h>

// ThreadSanitizer knows pthread_mutex_lock and friends but not
// pthread_mutex_clocklock; the timed wait tells it by hand.
#if defined(__SANITIZE_THREAD__)
#define REZIDIDAZI_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define REZIDIDAZI_TSAN 1
#endif
#endif
#if defined(REZIDIDAZI_TSAN)
#include <sanitizer/tsan_interface.h>
#endif

namespace ReZididAzi::platform {
namespace {

constexpr long kNanosecondsPerSecond = 1000000000L;

// Attributes that live only as long as the initialisation that uses them.
class MutexAttributes {
 public:
  MutexAttributes() : mError(pthread_mutexattr_init(&mAttributes)) {}
  ~MutexAttributes() {
    if (mError == 0) pthread_mutexattr_destroy(&mAttributes);
  }
  MutexAttributes(const MutexAttributes&) = delete;
  MutexAttributes& operator=(const MutexAttributes&) = delete;

  int Configure(MutexSharing sharing, MutexNesting nesting) {
    if (mError != 0) return mError;
    // A recursive mutex checks its owner on unlock; a plain one needs the
    // error-checking type for that.
    const int type =
        nesting == MutexNesting::kRecursive ? PTHREAD_MUTEX_RECURSIVE : PTHREAD_MUTEX_ERRORCHECK;
    const int shared =
        sharing == MutexSharing::kProcessShared ? PTHREAD_PROCESS_SHARED : PTHREAD_PROCESS_PRIVATE;
    if (const int error = pthread_mutexattr_settype(&mAttributes, type); error != 0) return error;
    if (const int error = pthread_mutexattr_setrobust(&mAttributes, PTHREAD_MUTEX_ROBUST);
        error != 0) {
      return error;
    }
    return pthread_mutexattr_setpshared(&mAttributes, shared);
  }
  const pthread_mutexattr_t* Get() const {
    return &mAttributes;
  }

 private:
  pthread_mutexattr_t mAttributes;
  int mError;
};

// Maps the answer of a lock call. An owner that died leaves the mutex
// inconsistent; making it consistent is what lets the next owner use it.
int ClockLock(pthread_mutex_t* mutex, const timespec& deadline) {
#if defined(REZIDIDAZI_TSAN)
  __tsan_mutex_pre_lock(mutex, __tsan_mutex_try_lock);
  const int result = pthread_mutex_clocklock(mutex, CLOCK_MONOTONIC, &deadline);
  const bool owned = result == 0 || result == EOWNERDEAD;
  __tsan_mutex_post_lock(
      mutex, owned ? __tsan_mutex_try_lock : __tsan_mutex_try_lock | __tsan_mutex_try_lock_failed,
      0);
  return result;
#else
  return pthread_mutex_clocklock(mutex, CLOCK_MONOTONIC, &deadline);
#endif
}

}  // namespace

int InitRobustMutex(pthread_mutex_t* mutex, MutexSharing sharing, MutexNesting nesting) {
  MutexAttributes attributes;
  if (const int error = attributes.Configure(sharing, nesting); error != 0) return error;
  return pthread_mutex_init(mutex, attributes.Get());
}

// A failed lock call shows as a failed wait (-1) with its errno.
WaitAnswer AnswerOf(pthread_mutex_t* mutex, int result) {
  switch (result) {
    case 0:
      return kAcquiredAnswer;
    case EOWNERDEAD:
      if (const int error = pthread_mutex_consistent(mutex); error != 0) {
        pthread_mutex_unlock(mutex);
        return {WaitOutcome::kFailed, -1, static_cast<unsigned int>(error)};
      }
      return {WaitOutcome::kAbandoned, 0, 0};
    case EBUSY:
    case ETIMEDOUT:
      return kTimedOutAnswer;
    default:
      return {WaitOutcome::kFailed, -1, static_cast<unsigned int>(result)};
  }
}

WaitAnswer LockRobustMutexFor(pthread_mutex_t* mutex, unsigned int timeoutMs) {
  // The uncontended case stays one call; the deadline is needed only when
  // the mutex is taken.
  const WaitAnswer first = TryLockRobustMutex(mutex);
  if (first.outcome != WaitOutcome::kTimedOut) return first;
  return AnswerOf(mutex, ClockLock(mutex, MonotonicDeadline(timeoutMs)));
}

timespec MonotonicDeadline(unsigned int timeoutMs) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long nanoseconds =
      static_cast<long long>(now.tv_nsec) + static_cast<long long>(timeoutMs % 1000) * 1000000LL;
  timespec deadline{};
  deadline.tv_sec = now.tv_sec + static_cast<time_t>(timeoutMs / 1000) +
                    static_cast<time_t>(nanoseconds / kNanosecondsPerSecond);
  deadline.tv_nsec = static_cast<long>(nanoseconds % kNanosecondsPerSecond);
  return deadline;
}

}  // namespace ReZididAzi::platform
