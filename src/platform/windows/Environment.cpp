#include "platform/Environment.h"

#include <stdlib.h>

#include <cwchar>

#include "string/Utf8.h"

namespace ReZididAzi::platform {

bool ReadEnvironmentVariable(const std::string& name, std::string& value) {
  const std::wstring wideName = detail::Utf8ToWide(name.data(), name.size());
  const wchar_t* found = ::_wgetenv(wideName.c_str());
  if (found == nullptr) return false;
  value = detail::WideToUtf8(found, std::wcslen(found));
  return true;
}

}  // namespace ReZididAzi::platform
