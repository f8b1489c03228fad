#include <ReZididAzi/Gate.h>

#include <pthread.h>

namespace ReZididAzi {

struct RWLockData {
  pthread_rwlock_t lock = PTHREAD_RWLOCK_INITIALIZER;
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
