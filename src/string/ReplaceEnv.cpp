// Expansion of environment-variable references: $(NAME) and ${NAME} through
// ReplaceEnv, %NAME% through String::ExpandEnvironmentVariables.
#include <ReZididAzi/String.h>
#include <ReZididAzi/StringUtils.h>

#include <string>

#include "platform/Environment.h"
#include "string/Utf8.h"

namespace ReZididAzi {
namespace {

// The value of the variable with the UTF-8 `name`; false when it is not set.
// The value is copied at once: the environment may change after the call.
// No variable has '=' in its name; getenv would match such a name against
// the start of an entry ("A=B" finding the value of A beyond "B=").
bool LookUpVariable(const std::string& name, std::string& value) {
  if (name.find('=') != std::string::npos) return false;
  return platform::ReadEnvironmentVariable(name, value);
}

// Appends the value of the variable `name`, if it is set, with every
// backslash written as a slash.
void AppendVariable(const std::wstring& name, std::wstring& output) {
  std::string value;
  if (!LookUpVariable(detail::WideToUtf8(name.data(), name.size()), value)) return;
  const std::wstring wide = detail::Utf8ToWide(value.data(), value.size());
  for (const wchar_t c : wide) output.push_back(c == L'\\' ? L'/' : c);
}

}  // namespace

String ReplaceEnv(const String& text) {
  std::wstring output;
  std::wstring name;
  bool inside = false;
  // The wide text ends at its first NUL, so p[1] is always readable.
  for (const wchar_t* p = text.GetUnicode(); *p != L'\0'; ++p) {
    const wchar_t c = *p;
    if (inside) {
      if (c == L')' || c == L'}') {
        AppendVariable(name, output);
        inside = false;
      } else {
        name.push_back(c);
      }
    } else if (c == L'$' && (p[1] == L'(' || p[1] == L'{')) {
      inside = true;
      name.clear();
      ++p;
    } else {
      output.push_back(c);
    }
  }
  // A reference still open here is dropped with its name.
  return String(output.c_str());
}

std::string String::ExpandEnvironmentVariables() {
  std::string text(GetAscii());
  const std::string::size_type open = text.find('%');
  if (open == std::string::npos) return text;
  const std::string::size_type close = text.find('%', open + 1);
  if (close == std::string::npos) return text;
  std::string value;
  if (LookUpVariable(text.substr(open + 1, close - open - 1), value)) {
    text.replace(open, close - open + 1, value);
  }
  return text;
}

}  // namespace ReZididAzi
