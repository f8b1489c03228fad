// How the answer of WaitForSingleObject reads as a platform::WaitAnswer for
// the events, semaphores and threads of this backend.
#ifndef REZIDIDAZI_SRC_PLATFORM_WINDOWS_WAITRESULT_H
#define REZIDIDAZI_SRC_PLATFORM_WINDOWS_WAITRESULT_H

#include <windows.h>

#include "platform/WaitAnswer.h"

namespace ReZididAzi::platform {

// Waits on `handle` (null included: the platform then fails the wait).
inline WaitAnswer WaitForHandle(HANDLE handle, unsigned int timeoutMs) {
  const DWORD result = WaitForSingleObject(handle, timeoutMs);
  if (result == WAIT_OBJECT_0) return kAcquiredAnswer;
  if (result == WAIT_TIMEOUT) return kTimedOutAnswer;
  return WaitAnswer{WaitOutcome::kFailed, static_cast<int>(result),
                    static_cast<unsigned int>(GetLastError())};
}

// Not inheritable by child processes, with a fresh security descriptor that
// carries no access list of its own: the platform's default rules apply.
class SignalSecurity {
 public:
  SignalSecurity() {
    InitializeSecurityDescriptor(&mDescriptor, SECURITY_DESCRIPTOR_REVISION);
    mAttributes.nLength = sizeof mAttributes;
    mAttributes.lpSecurityDescriptor = &mDescriptor;
    mAttributes.bInheritHandle = FALSE;
  }
  SignalSecurity(const SignalSecurity&) = delete;
  SignalSecurity& operator=(const SignalSecurity&) = delete;

  SECURITY_ATTRIBUTES* Get() {
    return &mAttributes;
  }

 private:
  SECURITY_DESCRIPTOR mDescriptor{};
  SECURITY_ATTRIBUTES mAttributes{};
};

}  // namespace ReZididAzi::platform

#endif
