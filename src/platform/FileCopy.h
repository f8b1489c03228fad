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
// null for a folder, for anything but a regular file or a pipe that has a
// writer, or on any failure. It never waits for a writer.
FilePtr OpenToRead(const PathText& path);

// A file opened for writing, created when missing but not yet truncated;
// null on any failure, also for a pipe without a reader (it never waits for
// one).
FilePtr OpenToWrite(const PathText& path);

// Whether two open files are one file (through links or other spellings of
// its path too). A device is never one file with another in this sense:
// writing it cannot empty what is read.
bool IsSameFile(const OpenFile& first, const OpenFile& second);

// Empties a file that OpenToWrite opened; a device or pipe is left as it is,
// and so is a file that is empty already.
// False on failure.
bool Truncate(OpenFile& file);

// Copies everything from the read position of `from` to its end into `to`;
// false when the copy stopped short.
bool CopyToEnd(OpenFile& from, OpenFile& to);

// Closes the file; false when written data could not be stored.
bool CloseFile(FilePtr file);

}  // namespace ReZididAzi::platform

#endif
