#include "platform/FolderAccess.h"

#include <windows.h>

#include <atomic>
#include <string>

#include "string/Utf8.h"

namespace ReZididAzi::platform {
// Access lists decide here, which no attribute shows: a file that the system
// deletes on close is created and closed at once.
bool CanWriteInFolder(const std::string& folder) {
  const std::wstring path = detail::Utf8ToWide(folder.data(), folder.size());
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return false;
  }
  // Unique in the process: two threads may probe one folder at once.
  static std::atomic<unsigned long> probes{0};
  const std::wstring probe = path + L"\\rz-write-probe-" + std::to_wstring(GetCurrentProcessId()) +
                             L"-" + std::to_wstring(++probes) + L".tmp";
  const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

// Opened for writing and closed at once, sharing everything: nothing is
// written, and a program that holds the file open keeps it.
bool CanWriteFile(const std::string& file) {
  const std::wstring path = detail::Utf8ToWide(file.data(), file.size());
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
    return false;
  }
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  CloseHandle(handle);
  return true;
}

// The user's own temporary folder holds it, which other users cannot
// enter.
std::string MakePrivateFolder() {
  wchar_t base[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, base);
  if (length == 0 || length > MAX_PATH) return {};
  static std::atomic<unsigned long> folders{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring path = std::wstring(base) + L"rz-diagnosis-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++folders);
    if (CreateDirectoryW(path.c_str(), nullptr)) {
      return detail::WideToUtf8(path.data(), path.size());
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
}

}  // namespace ReZididAzi::platform
