#include <ReZididAzi/Gate.h>

#include <windows.h>

namespace ReZididAzi {

// Zero-filled is the platform's unlocked state. A waiting writer holds back
// new readers without help: once a thread waits, an SRW lock queues every
// later acquirer behind it (and Wine's shared acquisition waits while a
// writer waits), so the writer preference of the POSIX lock holds with one
// platform call per operation. GateTest's AWaitingWriterHoldsBackNewReaders
// checks it.
struct RWLockData {
  SRWLOCK lock = SRWLOCK_INIT;
};

RWLock::RWLock() : mData(new RWLockData) {}

RWLock::~RWLock() {
  delete mData;
  // A static is still reachable after its destructor: keep the store from
  // being dropped as dead.
  RWLockData* volatile* const data = &mData;
  *data = nullptr;
}

bool RWLock::AcquireRead() {
  ::AcquireSRWLockShared(&mData->lock);
  return true;
}

bool RWLock::AcquireWrite() {
  ::AcquireSRWLockExclusive(&mData->lock);
  return true;
}

bool RWLock::ReleaseRead() {
  ::ReleaseSRWLockShared(&mData->lock);
  return true;
}

bool RWLock::ReleaseWrite() {
  ::ReleaseSRWLockExclusive(&mData->lock);
  return true;
}

bool RWLock::TryAcquireRead() {
  return ::TryAcquireSRWLockShared(&mData->lock) != 0;
}

bool RWLock::TryAcquireWrite() {
  return ::TryAcquireSRWLockExclusive(&mData->lock) != 0;
}

}  // namespace ReZididAzi
