// The POSIX lock behind Mutex: a robust, recursive pthread mutex,
// process-private when unnamed, in a named shared-memory object when named.
#include "platform/MutexLock.h"

#include <errno.h>
#include <linux/futex.h>
#include <pthread.h>
#include <unistd.h>

#include <memory>
#include <new>

#include "platform/posix/NamedSharedObject.h"
#include "platform/posix/RobustMutex.h"

namespace ReZididAzi::platform {

class MutexLock {
 public:
  // An unnamed lock's mutex: first, so that its address is the object's and
  // the uncontended calls load nothing to find it.
  pthread_mutex_t local;
  // The lock every operation uses: `local`, or the one in `shared`.
  pthread_mutex_t* lock = nullptr;
  std::unique_ptr<NamedSharedObject> shared;
};

namespace {

// What a pthread wait on a mutex that does not exist answers, shown as a
// failed wait (-1).
constexpr WaitAnswer kMissingLock{WaitOutcome::kFailed, -1, EINVAL};

bool InitialiseSharedLock(void* payload, void*) {
  return InitRobustMutex(static_cast<pthread_mutex_t*>(payload), MutexSharing::kProcessShared,
                         MutexNesting::kRecursive) == 0;
}

bool OpenLocal(MutexLock& mutex) {
  if (InitRobustMutex(&mutex.local, MutexSharing::kProcessPrivate, MutexNesting::kRecursive) != 0) {
    return false;
  }
  mutex.lock = &mutex.local;
  return true;
}

bool OpenShared(MutexLock& mutex, const char* name, bool& created) {
  mutex.shared.reset(new (std::nothrow) NamedSharedObject);
  if (mutex.shared == nullptr) return false;
  if (!mutex.shared->Open(name, SharedKind::kMutex, sizeof(pthread_mutex_t), InitialiseSharedLock,
                          nullptr, created)) {
    return false;
  }
  mutex.lock = static_cast<pthread_mutex_t*>(mutex.shared->Payload());
  return true;
}

[[gnu::noinline]] WaitAnswer WaitWithTimeout(MutexLock* mutex, unsigned int timeout) {
  if (mutex == nullptr) return kMissingLock;
  if (mutex->shared != nullptr) return LockSharedRobustMutex(mutex->lock, timeout);
  if (timeout == 0) return TryLockRobustMutex(mutex->lock);
  if (timeout != kWaitWithoutLimit) return LockRobustMutexFor(mutex->lock, timeout);
  return LockRobustMutex(mutex->lock);
}

}  // namespace

MutexLock* OpenMutexLock(const char* name, bool& created) {
  std::unique_ptr<MutexLock> mutex(new (std::nothrow) MutexLock);
  if (mutex == nullptr) return nullptr;
  created = name == nullptr;
  const bool opened = name == nullptr ? OpenLocal(*mutex) : OpenShared(*mutex, name, created);
  return opened ? mutex.release() : nullptr;
}

WaitOutcome WaitForMutexLock(MutexLock* mutex, unsigned int timeout, WaitAnswer& answer) {
  // The common wait, without limit on an unnamed lock, stays one call.
  if (mutex != nullptr && mutex->shared == nullptr && timeout == kWaitWithoutLimit) {
    const int error = pthread_mutex_lock(&mutex->local);
    if (__builtin_expect(error == 0, 1)) return WaitOutcome::kAcquired;
    answer = AnswerOf(&mutex->local, error);
  } else {
    answer = WaitWithTimeout(mutex, timeout);
  }
  return answer.outcome;
}

WaitOutcome WaitForUnnamedMutexLock(MutexLock& mutex, unsigned int timeout, WaitAnswer& answer) {
  if (timeout == kWaitWithoutLimit) {
    const int error = pthread_mutex_lock(&mutex.local);
    if (__builtin_expect(error == 0, 1)) return WaitOutcome::kAcquired;
    answer = AnswerOf(&mutex.local, error);
  } else {
    answer = WaitWithTimeout(&mutex, timeout);
  }
  return answer.outcome;
}

bool ReleaseUnnamedMutexLockFails(MutexLock& mutex) {
  return pthread_mutex_unlock(&mutex.local) != 0;
}

bool ReleaseMutexLockFails(MutexLock& mutex) {
  pthread_mutex_t* const lock = mutex.shared == nullptr ? &mutex.local : mutex.lock;
  return pthread_mutex_unlock(lock) != 0;
}

// The futex word of a robust mutex names the thread that holds it (the
// kernel's robust-futex protocol, which tells the next waiter of an owner's
// death): enough to know when the calling thread's last level is gone
// without a release that fails, which ThreadSanitizer reports as misuse.
void ReleaseHoldsOfCallingThread(MutexLock& mutex) {
  pthread_mutex_t* const lock = mutex.shared == nullptr ? &mutex.local : mutex.lock;
  const int self = static_cast<int>(gettid());
  while ((__atomic_load_n(&lock->__data.__lock, __ATOMIC_RELAXED) & FUTEX_TID_MASK) == self) {
    if (pthread_mutex_unlock(lock) != 0) return;
  }
}

// A named lock held here stays mapped until the process ends, so that the
// other holders recover the hold as abandoned once its thread ends. An
// unnamed one is tested instead: a thread that ended while holding it left
// it to the next taker, while one that still holds it keeps it allocated,
// since freeing it would corrupt that thread's list of robust locks.
void CloseMutexLock(MutexLock* mutex, bool heldInThisProcess) {
  if (mutex->shared != nullptr) {
    if (heldInThisProcess) mutex->shared->Abandon();
    delete mutex;
    return;
  }
  const WaitOutcome outcome = TryLockRobustMutex(mutex->lock).outcome;
  if (outcome != WaitOutcome::kAcquired && outcome != WaitOutcome::kAbandoned) return;
  pthread_mutex_unlock(mutex->lock);
  pthread_mutex_destroy(mutex->lock);
  delete mutex;
}

}  // namespace ReZididAzi::platform
