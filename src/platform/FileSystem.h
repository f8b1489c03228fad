// Directory queries and the temporary folder: the seam under the library's
// path services.
#ifndef REZIDIDAZI_SRC_PLATFORM_FILESYSTEM_H
#define REZIDIDAZI_SRC_PLATFORM_FILESYSTEM_H

#include <ReZididAzi/String.h>

#include <string>

#include "platform/PathText.h"

namespace ReZididAzi::platform {

// The separator between the parts of a path, as a one-character text.
extern const char kPathSeparator[];

// Appends the separator and `part` to `path`, in the text the platform's
// names are (bytes on POSIX, so that no byte of either is lost).
void AppendPathPart(String& path, const String& part);

// Whether `path` names an existing directory; false on any failure.
bool IsDirectory(const PathText& path);

// Creates one directory (the parent must exist); false when it was not
// created, also when it already exists.
bool MakeDirectory(const PathText& path);

enum class FolderLookup {
  kFound,    // the folder exists
  kMissing,  // the system names the folder, but it does not exist
  kFailed,   // the number names no folder, or the system cannot tell
};

// The known folder of CSIDL number `csidl` (kCsidlFlagCreate added makes it
// when missing), in the encoding of the platform's narrow calls and without
// a trailing separator; `folder` is left alone on kFailed.
FolderLookup LookUpKnownFolder(int csidl, std::string& folder);
// The same as a String: on POSIX the file-system name of its bytes, on
// Windows the wide answer of the system.
FolderLookup LookUpKnownFolder(int csidl, String& folder);

// Stores the platform's temporary folder in `folder`, with or without a
// trailing separator; false, leaving `folder` alone, when there is none.
bool TempFolder(std::string& folder);
bool TempFolder(String& folder);

}  // namespace ReZididAzi::platform

#endif
