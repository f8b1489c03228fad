/*
 * Owns at most one dlopen handle, where null means nothing is loaded. A move hands the handle over
 * and leaves null behind, so it is closed once. Open, Symbol and Close report a failure through
 * the caller's string, while Contains only answers false.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>
#include <link.h>

#include <utility>

namespace ReZididAzi::platform {
namespace {

// Reading dlerror also clears it, so it is called once and its result kept.
std::string LoaderError() {
  const char* text = ::dlerror();
  return text != nullptr ? text : "unknown loader error";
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

bool SharedLibrary::Open(const std::string& path, Scope scope, std::string& error) {
  // If the old library cannot be closed, Open stops here and its handle is kept. Once this
  // succeeds, a later failure leaves nothing open.
  if (!Close(error)) return false;
  // A name without a slash would make the loader search its path.
  if (path.find('/') == std::string::npos) {
    error = path + ": not a path";
    return false;
  }
  const int mode = RTLD_NOW | (scope == Scope::Global ? RTLD_GLOBAL : RTLD_LOCAL);
  mHandle = ::dlopen(path.c_str(), mode);
  if (mHandle == nullptr) {
    error = LoaderError();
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
  ::dlerror();
  void* address = ::dlsym(mHandle, name);
  if (address == nullptr) error = LoaderError();
  return address;
}

// Compares the loader's record of this handle with that of the object holding the address, so an
// address inside one of the library's dependencies gives false.
bool SharedLibrary::Contains(const void* address) const {
  if (mHandle == nullptr || address == nullptr) return false;
  link_map* own = nullptr;
  if (::dlinfo(mHandle, RTLD_DI_LINKMAP, &own) != 0 || own == nullptr) return false;
  Dl_info info;
  link_map* holder = nullptr;
  void* extra = &holder;
  if (::dladdr1(address, &info, static_cast<void**>(extra), RTLD_DL_LINKMAP) == 0) return false;
  return holder == own;
}

bool SharedLibrary::Close(std::string& error) {
  if (mHandle == nullptr) return true;
  if (::dlclose(mHandle) != 0) {
    error = LoaderError();
    return false;
  }
  mHandle = nullptr;
  return true;
}

}  // namespace ReZididAzi::platform
