#include "platform/KnownFolders.h"

#include <shlobj.h>
#include <windows.h>

#include <cwchar>

#include "string/Utf8.h"

namespace ReZididAzi::platform {

// The shell knows every number; kCsidlFlagCreate is its own CSIDL_FLAG_CREATE.
bool GetKnownFolder(int csidl, std::string& folder) {
  wchar_t path[MAX_PATH] = {};
  if (::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return false;
  const std::size_t length = std::wcslen(path);
  if (length == 0) return false;
  folder = detail::WideToUtf8(path, length);
  return true;
}

}  // namespace ReZididAzi::platform
