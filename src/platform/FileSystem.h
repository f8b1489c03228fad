// Directory queries and the temporary folder: the seam under the library's
// path services.
#ifndef REZIDIDAZI_SRC_PLATFORM_FILESYSTEM_H
#define REZIDIDAZI_SRC_PLATFORM_FILESYSTEM_H

#include <string>

namespace ReZididAzi::platform {

// The separator between the parts of a path, as a one-character text.
extern const char kPathSeparator[];

// Whether `path` names an existing directory; false on any failure.
bool IsDirectory(const char* path);

// Creates one directory (the parent must exist); false when it was not
// created, also when it already exists.
bool MakeDirectory(const char* path);

enum class FolderLookup {
  kFound,    // the folder exists
  kMissing,  // the system names the folder, but it does not exist
  kFailed,   // the number names no folder, or the system cannot tell
};

// The known folder of CSIDL number `csidl` (kCsidlFlagCreate added makes it
// when missing), in the encoding of the platform's narrow calls and without
// a trailing separator; `folder` is left alone on kFailed.
FolderLookup LookUpKnownFolder(int csidl, std::string& folder);

// Stores the platform's temporary folder in `folder`, with or without a
// trailing separator; false, leaving `folder` alone, when there is none.
bool TempFolder(std::string& folder);

}  // namespace ReZididAzi::platform

#endif
