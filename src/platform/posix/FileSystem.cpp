// Directory queries and the temporary folder on POSIX.
#include "platform/FileSystem.h"

#include <stdlib.h>
#include <sys/stat.h>

#include "platform/KnownFolders.h"
#include "platform/posix/PathBytes.h"
#include "string/FileSystemText.h"

namespace ReZididAzi::platform {

const char kPathSeparator[] = "/";

namespace {

// stat follows symbolic links, so a link to a directory counts; a path that cannot be examined
// does not.
bool IsDirectoryAt(const char* path) {
  struct stat status;
  return ::stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

// The separator goes in unconditionally: "/tmp" and "a" give "/tmp/a", "/tmp/" and "a" give
// "/tmp//a".
void AppendPathPart(String& path, const String& part) {
  detail::SetFileSystemName(
      path, detail::FileSystemBytes(path) + kPathSeparator + detail::FileSystemBytes(part));
}

bool IsDirectory(const PathText& path) {
  return IsDirectoryAt(PathBytes(path).c_str());
}

// Creates the last level only, and is false too when the path exists already; the umask narrows
// 0777.
bool MakeDirectory(const PathText& path) {
  return ::mkdir(PathBytes(path).c_str(), 0777) == 0;
}

// Narrow paths are bytes here, as the known-folder mapping gives them.
FolderLookup LookUpKnownFolder(int csidl, std::string& folder) {
  if (!GetKnownFolder(csidl, folder)) return FolderLookup::kFailed;
  return IsDirectoryAt(folder.c_str()) ? FolderLookup::kFound : FolderLookup::kMissing;
}

FolderLookup LookUpKnownFolder(int csidl, String& folder) {
  std::string bytes;
  const FolderLookup found = LookUpKnownFolder(csidl, bytes);
  // A missing folder still hands over its name; only a failed lookup leaves `folder` as it was.
  if (found != FolderLookup::kFailed) detail::SetFileSystemName(folder, bytes);
  return found;
}

// TMPDIR counts only when it names an existing directory; otherwise /tmp stands in unchecked, so
// the answer is always true.
bool TempFolder(std::string& folder) {
  const char* variable = ::getenv("TMPDIR");
  folder =
      variable != nullptr && variable[0] != '\0' && IsDirectoryAt(variable) ? variable : "/tmp";
  return true;
}

bool TempFolder(String& folder) {
  std::string bytes;
  if (!TempFolder(bytes)) return false;
  detail::SetFileSystemName(folder, bytes);
  return true;
}

}  // namespace ReZididAzi::platform
