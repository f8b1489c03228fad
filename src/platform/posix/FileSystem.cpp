// Directory queries and the temporary folder on POSIX.
#include "platform/FileSystem.h"

#include <stdlib.h>
#include <sys/stat.h>

#include "platform/KnownFolders.h"

namespace ReZididAzi::platform {

const char kPathSeparator[] = "/";

bool IsDirectory(const char* path) {
  struct stat status;
  return ::stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

bool MakeDirectory(const char* path) {
  return ::mkdir(path, 0777) == 0;
}

// Narrow paths are UTF-8 here, as the known-folder mapping gives them.
FolderLookup LookUpKnownFolder(int csidl, std::string& folder) {
  if (!GetKnownFolder(csidl, folder)) return FolderLookup::kFailed;
  return IsDirectory(folder.c_str()) ? FolderLookup::kFound : FolderLookup::kMissing;
}

bool TempFolder(std::string& folder) {
  const char* variable = ::getenv("TMPDIR");
  folder = variable != nullptr && variable[0] != '\0' && IsDirectory(variable) ? variable : "/tmp";
  return true;
}

}  // namespace ReZididAzi::platform
