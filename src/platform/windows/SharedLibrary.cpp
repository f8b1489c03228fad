#include "platform/SharedLibrary.h"

#include <windows.h>

#include <cstring>
#include <utility>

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

HMODULE AsModule(void* handle) {
  return static_cast<HMODULE>(handle);
}

}  // namespace

SharedLibrary::~SharedLibrary() {
  std::string ignored;
  Close(ignored);
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : mHandle(std::exchange(other.mHandle, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
  if (this != &other) {
    std::string ignored;
    Close(ignored);
    mHandle = std::exchange(other.mHandle, nullptr);
  }
  return *this;
}

// The loader shares one module per file name among all who load it, so
// `scope` has no counterpart here. The path is UTF-8: loaded through its
// wide form, so that a folder name outside the ANSI code page still loads.
bool SharedLibrary::Open(const std::string& path, Scope /*scope*/, std::string& error) {
  if (!Close(error)) return false;
  // A bare file name would make the loader search for it.
  if (path.find_first_of("\\/") == std::string::npos) {
    error = path + ": not a path";
    return false;
  }
  const std::wstring wide = detail::Utf8ToWide(path.data(), path.size());
  mHandle = ::LoadLibraryW(wide.c_str());
  if (mHandle == nullptr) {
    error = LastErrorText(path);
    return false;
  }
  return true;
}

bool SharedLibrary::IsOpen() const {
  return mHandle != nullptr;
}

void* SharedLibrary::Symbol(const char* name, std::string& error) const {
  if (mHandle == nullptr) {
    error = "library not loaded";
    return nullptr;
  }
  const FARPROC function = ::GetProcAddress(AsModule(mHandle), name);
  if (function == nullptr) {
    error = LastErrorText(name);
    return nullptr;
  }
  void* address = nullptr;
  static_assert(sizeof address == sizeof function);
  std::memcpy(&address, &function, sizeof address);
  return address;
}

bool SharedLibrary::Contains(const void* address) const {
  if (mHandle == nullptr || address == nullptr) return false;
  HMODULE holder = nullptr;
  const DWORD flags =
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  if (!::GetModuleHandleExW(flags, static_cast<LPCWSTR>(address), &holder)) return false;
  return holder == AsModule(mHandle);
}

bool SharedLibrary::Close(std::string& error) {
  if (mHandle == nullptr) return true;
  if (!::FreeLibrary(AsModule(mHandle))) {
    error = LastErrorText("FreeLibrary");
    return false;
  }
  mHandle = nullptr;
  return true;
}

}  // namespace ReZididAzi::platform
