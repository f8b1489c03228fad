#include "platform/LibraryLoader.h"

#include <windows.h>

#include <cstring>

#include "string/Utf8.h"

namespace ReZididAzi::platform {
namespace {

// The system's text for the calling thread's last error, with its number.
std::string LastErrorText(const std::string& subject) {
  const DWORD code = ::GetLastError();
  char text[512] = {};
  const DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, text, sizeof text, nullptr);
  std::string message(text, length);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
    message.pop_back();
  }
  return subject + ": " + (message.empty() ? "error" : message) + " (" + std::to_string(code) + ")";
}

HMODULE AsModule(void* library) {
  return static_cast<HMODULE>(library);
}

}  // namespace

// The loader keeps one module per file name for all who load it, so there
// is no scope to choose. Loaded through the path's wide form, so that a
// folder name outside the ANSI code page still loads, and with the altered
// search path, so that the DLLs the library imports are looked for beside it
// rather than beside the program.
void* LoadLibraryFile(const std::string& path, bool /*global*/, std::string& error) {
  const std::wstring wide = detail::Utf8ToWide(path.data(), path.size());
  HMODULE const library = ::LoadLibraryExW(wide.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (library == nullptr) error = LastErrorText(path);
  return library;
}

void* FindLibrarySymbol(void* library, const char* name, std::string& error) {
  const FARPROC function = ::GetProcAddress(AsModule(library), name);
  if (function == nullptr) {
    error = LastErrorText(name);
    return nullptr;
  }
  void* address = nullptr;
  static_assert(sizeof address == sizeof function);
  std::memcpy(&address, &function, sizeof address);
  return address;
}

bool LibraryContains(void* library, const void* address) {
  HMODULE holder = nullptr;
  const DWORD flags =
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  if (!::GetModuleHandleExW(flags, static_cast<LPCWSTR>(address), &holder)) return false;
  return holder == AsModule(library);
}

bool FreeLibraryFile(void* library, std::string& error) {
  if (::FreeLibrary(AsModule(library))) return true;
  error = LastErrorText("FreeLibrary");
  return false;
}

}  // namespace ReZididAzi::platform
