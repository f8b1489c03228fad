// Directory queries, known folders and the temporary folder through the
// ANSI calls, as the library's narrow paths are in the ANSI code page here.
#include "platform/FileSystem.h"

#include <shlobj.h>
#include <windows.h>

namespace ReZididAzi::platform {

const char kPathSeparator[] = "\\";

bool IsDirectory(const char* path) {
  const DWORD attributes = ::GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool MakeDirectory(const char* path) {
  return ::CreateDirectoryA(path, nullptr) != 0;
}

FolderLookup LookUpKnownFolder(int csidl, std::string& folder) {
  char path[MAX_PATH] = {};
  const HRESULT result = ::SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
  if (FAILED(result)) return FolderLookup::kFailed;
  folder = path;
  return result == S_OK ? FolderLookup::kFound : FolderLookup::kMissing;
}

bool TempFolder(std::string& folder) {
  char path[MAX_PATH + 1] = {};
  const DWORD length = ::GetTempPathA(sizeof path, path);
  if (length == 0 || length >= sizeof path) return false;
  folder.assign(path, length);
  return true;
}

}  // namespace ReZididAzi::platform
