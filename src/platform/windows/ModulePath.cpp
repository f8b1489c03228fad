#include "platform/ModulePath.h"

#include <windows.h>

#include <vector>

#include "string/Utf8.h"

namespace ReZididAzi::platform {
namespace {

// The longest path the wide file functions accept.
constexpr DWORD kLongestPath = 32768;

}  // namespace

// Grows the buffer until the name fits, so that a long folder is reported
// whole rather than cut.
std::string ModuleFileName(const void* module) {
  if (module == nullptr) return {};
  HMODULE const handle = static_cast<HMODULE>(const_cast<void*>(module));
  std::vector<wchar_t> name(MAX_PATH);
  for (;;) {
    const DWORD size = static_cast<DWORD>(name.size());
    const DWORD length = ::GetModuleFileNameW(handle, name.data(), size);
    if (length == 0) return {};
    if (length < size) return detail::WideToUtf8(name.data(), length);
    if (size >= kLongestPath) return {};
    name.resize(size * 2);
  }
}

std::size_t PathLength(const std::string& path) {
  return detail::Utf8ToWide(path.data(), path.size()).size();
}

}  // namespace ReZididAzi::platform
