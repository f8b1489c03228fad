// Folder services: one-level directory creation, paths in known folders, the
// temporary folder and the documents folder.
#include <ReZididAzi/FileTool.h>

#include <cstring>

#include "platform/FileSystem.h"
#include "platform/KnownFolders.h"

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

}  // namespace

int CreateDir(const std::string& path) {
  return platform::MakeDirectory(path.c_str()) ? 1 : 0;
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
    if (Fits(path, outSize)) platform::MakeDirectory(path.c_str());
  }
  if (fileName != nullptr) AppendPart(path, fileName);
  StorePath(path, out, outSize);
}

std::string GetTempDir() {
  std::string folder;
  if (!platform::TempFolder(folder) || folder.empty()) return {};
  if (folder.back() != platform::kPathSeparator[0]) folder += platform::kPathSeparator;
  return folder;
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

}  // namespace ReZididAzi
