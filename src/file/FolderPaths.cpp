// Folder services: one-level directory creation, paths in known folders, the
// temporary folder and the documents folder.
#include <ReZididAzi/FileTool.h>

#include <cstring>
#include <cwchar>

#include "platform/FileSystem.h"
#include "platform/KnownFolders.h"
#include "string/StringForms.h"

namespace ReZididAzi {
namespace {

void AppendPart(std::string& path, const char* part) {
  path += platform::kPathSeparator;
  path += part;
}

// Whether `path` and its NUL fit in `size` characters.
bool Fits(const std::string& path, int size) {
  return size > 0 && path.size() < static_cast<size_t>(size);
}

// Copies `path` with its NUL when it fits, else leaves an empty text.
void StorePath(const std::string& path, char* out, int size) {
  if (out == nullptr || size <= 0) return;
  if (!Fits(path, size)) {
    out[0] = '\0';
    return;
  }
  std::memcpy(out, path.c_str(), path.size() + 1);
}

bool EndsWithSeparator(const String& path) {
  const wchar_t* text = path.GetUnicode();
  const std::size_t length = std::wcslen(text);
  return length > 0 && text[length - 1] == static_cast<wchar_t>(platform::kPathSeparator[0]);
}

}  // namespace

int CreateDir(const std::string& path) {
  return CreateDir(path.c_str());
}

int CreateDir(const char* path) {
  return platform::MakeDirectory(platform::PathText(path)) ? 1 : 0;
}

int CreateDir(const String& path) {
  return platform::MakeDirectory(platform::PathText(path)) ? 1 : 0;
}

void GetPath(int folder, const char* subfolder, const char* fileName, char* out, int outSize) {
  std::string path;
  // Only a folder that is there counts.
  if (platform::LookUpKnownFolder(folder | platform::kCsidlFlagCreate, path) !=
      platform::FolderLookup::kFound) {
    StorePath(fileName != nullptr ? fileName : "", out, outSize);
    return;
  }
  if (subfolder != nullptr) {
    AppendPart(path, subfolder);
    // Only a folder whose path the caller can receive is made.
    if (Fits(path, outSize)) platform::MakeDirectory(platform::PathText(path.c_str()));
  }
  if (fileName != nullptr) AppendPart(path, fileName);
  StorePath(path, out, outSize);
}

void GetPath(int folder, const String* subfolder, const String* fileName, String& out) {
  String path;
  if (platform::LookUpKnownFolder(folder | platform::kCsidlFlagCreate, path) !=
      platform::FolderLookup::kFound) {
    if (fileName != nullptr) {
      detail::StringForms::Copy(out, *fileName);
    } else {
      out.Clear();
    }
    return;
  }
  if (subfolder != nullptr) {
    platform::AppendPathPart(path, *subfolder);
    platform::MakeDirectory(platform::PathText(path));
  }
  if (fileName != nullptr) platform::AppendPathPart(path, *fileName);
  detail::StringForms::Copy(out, path);
}

std::string GetTempDir() {
  std::string folder;
  if (!platform::TempFolder(folder) || folder.empty()) return {};
  if (folder.back() != platform::kPathSeparator[0]) folder += platform::kPathSeparator;
  return folder;
}

void GetTempDir(String& folder) {
  String found;
  if (!platform::TempFolder(found) || found.IsEmpty()) {
    folder.Clear();
    return;
  }
  if (!EndsWithSeparator(found)) platform::AppendPathPart(found, String());
  detail::StringForms::Copy(folder, found);
}

std::string GetUserHomeDir() {
  std::string folder;
  // The documents folder is named also when it does not exist yet.
  if (platform::LookUpKnownFolder(platform::kCsidlPersonal, folder) ==
      platform::FolderLookup::kFailed) {
    return {};
  }
  return folder;
}

void GetUserHomeDir(String& folder) {
  String found;
  if (platform::LookUpKnownFolder(platform::kCsidlPersonal, found) ==
      platform::FolderLookup::kFailed) {
    folder.Clear();
    return;
  }
  detail::StringForms::Copy(folder, found);
}

}  // namespace ReZididAzi
