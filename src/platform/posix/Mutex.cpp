// Stand-in until the process-shared backend lands: an unnamed recursive lock.
#include <ReZididAzi/Mutex.h>

#include <pthread.h>

namespace ReZididAzi {

struct MutexData {
  pthread_mutex_t mutex;
};

Mutex::Mutex(bool* created, const char*) : mData(new MutexData) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&mData->mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
  if (created != nullptr) *created = true;
}

Mutex::~Mutex() {
  pthread_mutex_destroy(&mData->mutex);
  delete mData;
  mData = nullptr;
}

bool Mutex::IsValid() const {
  return mData != nullptr;
}

Result Mutex::Wait() {
  if (mData == nullptr) return Result(UNEXPECTED_EXCEPTION);
  pthread_mutex_lock(&mData->mutex);
  return Result(OK);
}

Result Mutex::Wait_ms(unsigned int) {
  return Wait();
}

bool Mutex::Release() {
  return mData == nullptr || pthread_mutex_unlock(&mData->mutex) != 0;
}

LockScope::LockScope(Mutex& mutex, unsigned int timeout) : LockScope(&mutex, timeout) {}

LockScope::LockScope(Mutex* mutex, unsigned int timeout) : mMutex(mutex), mLocked(false) {
  Lock(timeout);
}

LockScope::~LockScope() {
  if (mLocked) Unlock();
}

bool LockScope::IsLocked() const {
  return mLocked;
}

void LockScope::Lock(unsigned int timeout) {
  mLocked = (timeout == 0 ? mMutex->Wait() : mMutex->Wait_ms(timeout)).IsOK();
}

void LockScope::Unlock() {
  mMutex->Release();
  mLocked = false;
}

}  // namespace ReZididAzi
