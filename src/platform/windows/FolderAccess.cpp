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

}  // namespace ReZididAzi::platform
