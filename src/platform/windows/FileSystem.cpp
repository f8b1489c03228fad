// Directory queries, known folders and the temporary folder: the ANSI calls
// for the narrow forms, whose paths are in the ANSI code page here, and the
// wide calls for Strings.
#include "platform/FileSystem.h"

#include <shlobj.h>
#include <windows.h>

#include "platform/windows/PathCall.h"

namespace ReZididAzi::platform {

const char kPathSeparator[] = "\\";

void AppendPathPart(String& path, const String& part) {
  path += String(L"\\");
  path += part;
}

bool IsDirectory(const PathText& path) {
  const DWORD attributes = CallWithPath(path, ::GetFileAttributesA, ::GetFileAttributesW);
  // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would pass
  // for a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Makes the last folder of the path only: its parents must exist, and a folder that is already
// there gives false.
bool MakeDirectory(const PathText& path) {
  return CallWithPath(
             path, [](const char* narrow) { return ::CreateDirectoryA(narrow, nullptr); },
             [](const wchar_t* wide) { return ::CreateDirectoryW(wide, nullptr); }) != 0;
}

FolderLookup LookUpKnownFolder(int csidl, std::string& folder) {
  char path[MAX_PATH] = {};
  const HRESULT result = ::SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
  if (FAILED(result)) return FolderLookup::kFailed;
  folder = path;
  // S_FALSE also passes the FAILED test: the CSIDL is valid but its folder does not exist, which
  // is reported as missing.
  return result == S_OK ? FolderLookup::kFound : FolderLookup::kMissing;
}

FolderLookup LookUpKnownFolder(int csidl, String& folder) {
  wchar_t path[MAX_PATH] = {};
  const HRESULT result = ::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
  if (FAILED(result)) return FolderLookup::kFailed;
  folder = String(path);
  return result == S_OK ? FolderLookup::kFound : FolderLookup::kMissing;
}

bool TempFolder(std::string& folder) {
  char path[MAX_PATH + 1] = {};
  const DWORD length = ::GetTempPathA(sizeof path, path);
  // The length leaves out the NUL on success but counts it when the buffer is too small: of 261
  // bytes, 260 is the longest path that fits, and 261 or more means failure.
  if (length == 0 || length >= sizeof path) return false;
  folder.assign(path, length);
  return true;
}

bool TempFolder(String& folder) {
  wchar_t path[MAX_PATH + 1] = {};
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, path);
  // The same limit as in the narrow form, counted in wide characters, not bytes.
  if (length == 0 || length > MAX_PATH) return false;
  folder = String(path);
  return true;
}

}  // namespace ReZididAzi::platform
