// Setting and reading environment variables from tests, with UTF-8 names and
// values on every platform. Windows keeps the environment in UTF-16: the
// narrow C runtime calls there would pass through the ANSI code page.
#ifndef REZIDIDAZI_TESTS_ENVIRONMENTVARIABLE_H
#define REZIDIDAZI_TESTS_ENVIRONMENTVARIABLE_H

#include <ReZididAzi/String.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace rztest {

inline std::optional<std::string> GetEnv(const std::string& name) {
#if defined(_WIN32)
  const wchar_t* value = _wgetenv(ReZididAzi::String(name.c_str()).GetUnicode());
  if (value == nullptr) return std::nullopt;
  return std::string(ReZididAzi::String(value).GetAscii());
#else
  const char* value = getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
#endif
}

// Windows cannot hold an empty value: setting "" there removes the variable.
inline void SetEnv(const std::string& name, const std::string& value) {
#if defined(_WIN32)
  _wputenv_s(ReZididAzi::String(name.c_str()).GetUnicode(),
             ReZididAzi::String(value.c_str()).GetUnicode());
#else
  setenv(name.c_str(), value.c_str(), 1);
#endif
}

inline void UnsetEnv(const std::string& name) {
#if defined(_WIN32)
  _wputenv_s(ReZididAzi::String(name.c_str()).GetUnicode(), L"");
#else
  unsetenv(name.c_str());
#endif
}

}  // namespace rztest

#endif
