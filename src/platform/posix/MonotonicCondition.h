// Process-private mutexes and condition variables whose timed waits run on
// CLOCK_MONOTONIC: the waiting parts of the in-process objects.
#ifndef REZIDIDAZI_SRC_PLATFORM_POSIX_MONOTONICCONDITION_H
#define REZIDIDAZI_SRC_PLATFORM_POSIX_MONOTONICCONDITION_H

#include <pthread.h>
#include <time.h>

namespace ReZididAzi::platform {

class PlainMutex {
 public:
  PlainMutex() : mError(pthread_mutex_init(&mMutex, nullptr)) {}
  ~PlainMutex() {
    if (mError == 0) pthread_mutex_destroy(&mMutex);
  }
  PlainMutex(const PlainMutex&) = delete;
  PlainMutex& operator=(const PlainMutex&) = delete;

  // 0, or the error that kept the platform from making it.
  int Error() const {
    return mError;
  }
  void Lock() {
    pthread_mutex_lock(&mMutex);
  }
  void Unlock() {
    pthread_mutex_unlock(&mMutex);
  }
  pthread_mutex_t* Native() {
    return &mMutex;
  }

 private:
  pthread_mutex_t mMutex;
  int mError;
};

class MonotonicConditionVariable {
 public:
  MonotonicConditionVariable();
  ~MonotonicConditionVariable();
  MonotonicConditionVariable(const MonotonicConditionVariable&) = delete;
  MonotonicConditionVariable& operator=(const MonotonicConditionVariable&) = delete;

  int Error() const {
    return mError;
  }
  // In the child of a fork: made afresh, since the waiters it counts went
  // with the parent's other threads (a signal would be spent on them).
  void Renew();
  void Signal() {
    pthread_cond_signal(&mCondition);
  }
  void Broadcast() {
    pthread_cond_broadcast(&mCondition);
  }
  // With `mutex` held. 0, or the error (ETIMEDOUT once the deadline has
  // passed); a spurious wake returns 0 as well.
  int Wait(PlainMutex& mutex) {
    return pthread_cond_wait(&mCondition, mutex.Native());
  }
  int WaitUntil(PlainMutex& mutex, const timespec& deadline) {
    return pthread_cond_timedwait(&mCondition, mutex.Native(), &deadline);
  }

 private:
  pthread_cond_t mCondition;
  int mError;
};

// One mutex with one condition variable.
class MonotonicCondition {
 public:
  bool IsValid() const {
    return Error() == 0;
  }
  int Error() const {
    return mMutex.Error() != 0 ? mMutex.Error() : mVariable.Error();
  }
  void Lock() {
    mMutex.Lock();
  }
  void Unlock() {
    mMutex.Unlock();
  }
  void Signal() {
    mVariable.Signal();
  }
  void Broadcast() {
    mVariable.Broadcast();
  }
  int Wait() {
    return mVariable.Wait(mMutex);
  }
  int WaitUntil(const timespec& deadline) {
    return mVariable.WaitUntil(mMutex, deadline);
  }

 private:
  PlainMutex mMutex;
  MonotonicConditionVariable mVariable;
};

// Holds a mutex for a scope.
template <typename Lockable>
class HoldOf {
 public:
  explicit HoldOf(Lockable& lockable) : mLockable(lockable) {
    mLockable.Lock();
  }
  ~HoldOf() {
    mLockable.Unlock();
  }
  HoldOf(const HoldOf&) = delete;
  HoldOf& operator=(const HoldOf&) = delete;

 private:
  Lockable& mLockable;
};
using ConditionHold = HoldOf<MonotonicCondition>;
using MutexHold = HoldOf<PlainMutex>;

}  // namespace ReZididAzi::platform

#endif
