// Files opened for one copy: the seam under FileTool::CopyFile2.
#ifndef REZIDIDAZI_SRC_PLATFORM_FILECOPY_H
#define REZIDIDAZI_SRC_PLATFORM_FILECOPY_H

#include <memory>

#include "platform/PathText.h"

namespace ReZididAzi::platform {

// The backend's open file; closed when its owner releases it.
struct OpenFile;
struct OpenFileClose {
  void operator()(OpenFile* file) const;
};
using FilePtr = std::unique_ptr<OpenFile, OpenFileClose>;

// An existing file opened for reading, denying nothing to other openers;
// null for a folder or on any failure.
FilePtr OpenToRead(const PathText& path);

// A file created, or truncated, for writing; null on any failure.
FilePtr OpenToWrite(const PathText& path);

// Whether both paths name one existing file (through links or different
// spellings too).
bool IsSameFile(const PathText& first, const PathText& second);

// Copies everything from the read position of `from` to its end into `to`;
// false when the copy stopped short.
bool CopyToEnd(OpenFile& from, OpenFile& to);

// Closes the file; false when written data could not be stored.
bool CloseFile(FilePtr file);

}  // namespace ReZididAzi::platform

#endif
