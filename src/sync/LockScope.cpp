#include <ReZididAzi/Mutex.h>

namespace ReZididAzi {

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

// A scope may be taken on a static Mutex not constructed yet (no vtable);
// the mutex reports that itself, and the vptr check must not stop it first.
__attribute__((no_sanitize("vptr"))) void LockScope::Lock(unsigned int timeout) {
  // The wait has already reported any failure; the scope only keeps whether
  // it holds the mutex.
  const Result result = timeout == 0 ? mMutex->Wait() : mMutex->Wait_ms(timeout);
  mLocked = result.IsOK();
}

__attribute__((no_sanitize("vptr"))) void LockScope::Unlock() {
  mMutex->Release();
  mLocked = false;
}

}  // namespace ReZididAzi
