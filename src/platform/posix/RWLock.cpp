#include <ReZididAzi/Gate.h>

#include <pthread.h>

namespace ReZididAzi {

// A waiting writer holds back new readers, so that a steady stream of
// readers cannot starve it (glibc's default prefers readers). The lock is
// not recursive, which that kind requires.
struct RWLockData {
  RWLockData() {
    pthread_rwlockattr_t attributes;
    pthread_rwlockattr_init(&attributes);
    pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
    pthread_rwlock_init(&lock, &attributes);
    pthread_rwlockattr_destroy(&attributes);
  }
  pthread_rwlock_t lock;
};

RWLock::RWLock() : mData(new RWLockData) {}

RWLock::~RWLock() {
  pthread_rwlock_destroy(&mData->lock);
  delete mData;
  // A static is still reachable after its destructor: keep the store from
  // being dropped as dead.
  RWLockData* volatile* const data = &mData;
  *data = nullptr;
}

bool RWLock::AcquireRead() {
  pthread_rwlock_rdlock(&mData->lock);
  return true;
}

bool RWLock::AcquireWrite() {
  pthread_rwlock_wrlock(&mData->lock);
  return true;
}

bool RWLock::ReleaseRead() {
  pthread_rwlock_unlock(&mData->lock);
  return true;
}

bool RWLock::ReleaseWrite() {
  pthread_rwlock_unlock(&mData->lock);
  return true;
}

bool RWLock::TryAcquireRead() {
  return pthread_rwlock_tryrdlock(&mData->lock) == 0;
}

bool RWLock::TryAcquireWrite() {
  return pthread_rwlock_trywrlock(&mData->lock) == 0;
}

}  // namespace ReZididAzi
