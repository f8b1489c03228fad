// The process environment itself, through GetEnvironmentVariableW: a host
// program that sets a variable with SetEnvironmentVariableW, or through a C
// runtime of its own, changes only that, never this library's C runtime
// copy (which _wgetenv would read).
#include "platform/Environment.h"

#include <windows.h>

#include "string/Utf8.h"

namespace ReZididAzi::platform {

bool ReadEnvironmentVariable(const std::string& name, std::string& value) {
  const std::wstring wideName = detail::Utf8ToWide(name.data(), name.size());
  std::wstring found(256, L'\0');
  for (;;) {
    // An empty value also gives 0, without an error.
    ::SetLastError(ERROR_SUCCESS);
    const DWORD length =
        ::GetEnvironmentVariableW(wideName.c_str(), found.data(), static_cast<DWORD>(found.size()));
    if (length == 0 && ::GetLastError() != ERROR_SUCCESS) return false;
    // Too small: the answer is the size needed, with its NUL.
    if (length >= found.size()) {
      found.resize(length);
      continue;
    }
    value = detail::WideToUtf8(found.data(), length);
    return true;
  }
}

}  // namespace ReZididAzi::platform
