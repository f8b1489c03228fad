// The Windows lock behind Mutex: a kernel mutex, which is recursive, owned
// by a thread, shared by name and reports an ended owner as WAIT_ABANDONED.
#include "platform/MutexLock.h"

#include <windows.h>

namespace ReZididAzi::platform {
namespace {

// The backend never defines MutexLock: the pointer is the mutex's handle.
HANDLE HandleOf(MutexLock* lock) {
  return static_cast<HANDLE>(lock);
}

}  // namespace

MutexLock* OpenMutexLock(const char* name, bool& created) {
  const HANDLE handle = ::CreateMutexA(nullptr, FALSE, name);
  if (handle == nullptr) return nullptr;
  created = name == nullptr || ::GetLastError() != ERROR_ALREADY_EXISTS;
  return static_cast<MutexLock*>(handle);
}

WaitOutcome WaitForMutexLock(MutexLock* lock, unsigned int timeout, WaitAnswer& answer) {
  const DWORD result = ::WaitForSingleObject(HandleOf(lock), timeout);
  switch (result) {
    case WAIT_OBJECT_0:
      return WaitOutcome::kAcquired;
    case WAIT_ABANDONED:
      answer = {WaitOutcome::kAbandoned, 0, 0};
      break;
    case WAIT_TIMEOUT:
      answer = kTimedOutAnswer;
      break;
    default:
      answer = {WaitOutcome::kFailed, static_cast<int>(result),
                static_cast<unsigned int>(::GetLastError())};
      break;
  }
  return answer.outcome;
}

bool ReleaseMutexLockFails(MutexLock& lock) {
  return ::ReleaseMutex(HandleOf(&lock)) == 0;
}

// A kernel mutex is one kind of lock, named or not.
WaitOutcome WaitForUnnamedMutexLock(MutexLock& lock, unsigned int timeout, WaitAnswer& answer) {
  return WaitForMutexLock(&lock, timeout, answer);
}

bool ReleaseUnnamedMutexLockFails(MutexLock& lock) {
  return ReleaseMutexLockFails(lock);
}

// ReleaseMutex refuses once the calling thread holds no level any more.
void ReleaseHoldsOfCallingThread(MutexLock& lock) {
  while (::ReleaseMutex(HandleOf(&lock)) != 0) {
  }
}

// The kernel keeps a held mutex with its owner thread: once that thread
// ends, the other holders of the name see it abandoned. Nothing else needs
// the record of this process.
void CloseMutexLock(MutexLock* lock, bool) {
  ::CloseHandle(HandleOf(lock));
}

}  // namespace ReZididAzi::platform
