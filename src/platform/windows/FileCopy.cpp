// Files for one copy: handles opened with a sharing mode that denies
// nothing, copied through a buffer. Success is every byte read written,
// counted, so that what cannot seek (a pipe, the NUL device) copies too.
#include "platform/FileCopy.h"

#include <windows.h>

#include <vector>

#include "platform/windows/PathCall.h"

namespace ReZididAzi::platform {

struct OpenFile {
  explicit OpenFile(HANDLE opened) : handle(opened), type(::GetFileType(opened)) {}
  ~OpenFile() {
    if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  HANDLE handle;
  // FILE_TYPE_DISK for a file, FILE_TYPE_PIPE, FILE_TYPE_CHAR for a device.
  DWORD type;
};

void OpenFileClose::operator()(OpenFile* file) const {
  delete file;
}

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kBufferSize = DWORD{256} << 10;

FilePtr Open(const PathText& path, DWORD access, DWORD disposition) {
  const HANDLE handle = CallWithPath(
      path,
      [&](const char* narrow) {
        return ::CreateFileA(narrow, access, kShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
      },
      [&](const wchar_t* wide) {
        return ::CreateFileW(wide, access, kShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
      });
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  try {
    return FilePtr(new OpenFile(handle));
  } catch (...) {
    ::CloseHandle(handle);
    throw;
  }
}

bool WriteAll(HANDLE to, const char* data, DWORD size) {
  while (size > 0) {
    DWORD written = 0;
    if (!::WriteFile(to, data, size, &written, nullptr) || written == 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

}  // namespace

FilePtr OpenToRead(const PathText& path) {
  // A folder does not open without FILE_FLAG_BACKUP_SEMANTICS. A device has
  // no end that a copy could reach (CON waits for typing).
  FilePtr file = Open(path, GENERIC_READ, OPEN_EXISTING);
  if (file == nullptr || (file->type != FILE_TYPE_DISK && file->type != FILE_TYPE_PIPE)) {
    return nullptr;
  }
  return file;
}

FilePtr OpenToWrite(const PathText& path) {
  return Open(path, GENERIC_WRITE, OPEN_ALWAYS);
}

bool IsSameFile(const OpenFile& first, const OpenFile& second) {
  if (first.type != FILE_TYPE_DISK || second.type != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION one;
  BY_HANDLE_FILE_INFORMATION other;
  return ::GetFileInformationByHandle(first.handle, &one) != 0 &&
         ::GetFileInformationByHandle(second.handle, &other) != 0 &&
         one.dwVolumeSerialNumber == other.dwVolumeSerialNumber &&
         one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
}

bool Truncate(OpenFile& file) {
  if (file.type != FILE_TYPE_DISK) return true;
  LARGE_INTEGER start{};
  return ::SetFilePointerEx(file.handle, start, nullptr, FILE_BEGIN) != 0 &&
         ::SetEndOfFile(file.handle) != 0;
}

bool CopyToEnd(OpenFile& from, OpenFile& to) {
  std::vector<char> buffer(kBufferSize);
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(from.handle, buffer.data(), kBufferSize, &got, nullptr)) {
      // A pipe ends when its writer closes it.
      return from.type == FILE_TYPE_PIPE && ::GetLastError() == ERROR_BROKEN_PIPE;
    }
    // A file ends with an empty read; a pipe also passes empty writes on.
    if (got == 0) {
      if (from.type == FILE_TYPE_PIPE) continue;
      return true;
    }
    if (!WriteAll(to.handle, buffer.data(), got)) return false;
  }
}

bool CloseFile(FilePtr file) {
  const HANDLE handle = file->handle;
  file->handle = INVALID_HANDLE_VALUE;
  return ::CloseHandle(handle) != 0;
}

}  // namespace ReZididAzi::platform
