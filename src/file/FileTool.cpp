// FileTool: copying a file and testing for a directory.
#include <ReZididAzi/FileTool.h>

#include <utility>

#include "platform/FileCopy.h"
#include "platform/FileSystem.h"

namespace ReZididAzi {
namespace {

using platform::PathText;

Result Copy(const PathText& source, const PathText& destination) {
  platform::FilePtr from = platform::OpenToRead(source);
  if (from == nullptr) return Result(CANNOT_OPEN_FILE);
  platform::FilePtr to = platform::OpenToWrite(destination);
  if (to == nullptr) return Result(FILE_ERROR);
  // Truncating the destination would empty the source itself: the open files
  // tell, whatever links and spellings lead to them.
  if (platform::IsSameFile(*from, *to) || !platform::Truncate(*to)) return Result(FILE_ERROR);
  const bool copied = platform::CopyToEnd(*from, *to);
  from.reset();
  // A delayed write error shows only when the destination is closed.
  const bool stored = platform::CloseFile(std::move(to));
  return Result(copied && stored ? OK : FILE_ERROR);
}

}  // namespace

FileTool& FileTool::operator=(const FileTool&) = default;
FileTool& FileTool::operator=(FileTool&&) = default;

Result FileTool::CopyFile2(const char* source, const char* destination) {
  return Copy(PathText(source), PathText(destination));
}

Result FileTool::CopyFile2(const String& source, const String& destination) {
  return Copy(PathText(source), PathText(destination));
}

Result FileTool::CopyFile2(const String& source, const char* destination) {
  return Copy(PathText(source), PathText(destination));
}

Result FileTool::CopyFile2(const char* source, const String& destination) {
  return Copy(PathText(source), PathText(destination));
}

Result FileTool::DirExists(const char* path) {
  return Result(platform::IsDirectory(PathText(path)) ? OK : NOT_FOUND);
}

Result FileTool::DirExists(const String& path) {
  return Result(platform::IsDirectory(PathText(path)) ? OK : NOT_FOUND);
}

}  // namespace ReZididAzi
