// Files for one copy: standard file streams, which open with a sharing mode
// that denies nothing; identity from the file's volume and index.
#include "platform/FileCopy.h"

#include <windows.h>

#include <fstream>

#include "platform/FileSystem.h"
#include "platform/windows/PathCall.h"

namespace ReZididAzi::platform {

struct OpenFile {
  std::fstream stream;
};

void OpenFileClose::operator()(OpenFile* file) const {
  delete file;
}

namespace {

struct HandleClose {
  void operator()(HANDLE handle) const {
    ::CloseHandle(handle);
  }
};
using Handle = std::unique_ptr<void, HandleClose>;

// A handle for queries only, to a file or a folder.
Handle OpenForQuery(const PathText& path) {
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const HANDLE handle = CallWithPath(
      path,
      [](const char* narrow) {
        return ::CreateFileA(narrow, 0, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr);
      },
      [](const wchar_t* wide) {
        return ::CreateFileW(wide, 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                             nullptr);
      });
  return Handle(handle != INVALID_HANDLE_VALUE ? handle : nullptr);
}

bool Identify(const PathText& path, BY_HANDLE_FILE_INFORMATION& information) {
  const Handle handle = OpenForQuery(path);
  return handle != nullptr && ::GetFileInformationByHandle(handle.get(), &information) != 0;
}

FilePtr OpenStream(const PathText& path, std::ios::openmode mode) {
  FilePtr file(new OpenFile);
  std::fstream& stream = file->stream;
  mode |= std::ios::binary;
  CallWithPath(
      path, [&](const char* narrow) { stream.open(narrow, mode); },
      [&](const wchar_t* wide) { stream.open(wide, mode); });
  if (!file->stream.is_open()) return nullptr;
  return file;
}

}  // namespace

FilePtr OpenToRead(const PathText& path) {
  if (IsDirectory(path)) return nullptr;
  return OpenStream(path, std::ios::in);
}

FilePtr OpenToWrite(const PathText& path) {
  return OpenStream(path, std::ios::out | std::ios::trunc);
}

bool IsSameFile(const PathText& first, const PathText& second) {
  BY_HANDLE_FILE_INFORMATION one;
  BY_HANDLE_FILE_INFORMATION other;
  return Identify(first, one) && Identify(second, other) &&
         one.dwVolumeSerialNumber == other.dwVolumeSerialNumber &&
         one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
}

// The stream copy reports neither a short read nor a short write: the
// destination's length against the source's tells.
bool CopyToEnd(OpenFile& from, OpenFile& to) {
  std::fstream& in = from.stream;
  const std::streamoff start = in.tellg();
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg() - start;
  in.seekg(start);
  if (!in || size < 0) return false;
  // Inserting nothing would mark the destination failed.
  if (in.rdbuf()->sgetc() == std::fstream::traits_type::eof()) return true;
  to.stream << in.rdbuf();
  to.stream.flush();
  return !to.stream.fail() && to.stream.tellp() >= size &&
         in.rdbuf()->sgetc() == std::fstream::traits_type::eof();
}

bool CloseFile(FilePtr file) {
  file->stream.close();
  return !file->stream.fail();
}

}  // namespace ReZididAzi::platform
