/*
 * Owns at most one loaded library through a handle that is null while none is held. Opening, move
 * assignment and destruction release the current library through Close, and moving from an object
 * leaves it empty.
 */
#include "platform/SharedLibrary.h"

#include <utility>

#include "platform/LibraryFiles.h"
#include "platform/LibraryLoader.h"

namespace ReZididAzi::platform {

SharedLibrary::~SharedLibrary() {
  std::string ignored;
  Close(ignored);
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : mHandle(std::exchange(other.mHandle, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
  // Without this test, a self-move would unload the library it should keep.
  if (this != &other) {
    std::string ignored;
    Close(ignored);
    mHandle = std::exchange(other.mHandle, nullptr);
  }
  return *this;
}

bool SharedLibrary::Open(const std::string& path, Scope scope, std::string& error) {
  // The previous library goes first, so a rejected path or a failed load leaves none open; if it
  // cannot be freed, it stays held and nothing new is loaded.
  if (!Close(error)) return false;
  // A bare file name would make the loader search for it.
  if (path.find_first_of(kPathSeparators) == std::string::npos) {
    error = path + ": not a path";
    return false;
  }
  mHandle = LoadLibraryFile(path, scope == Scope::Global, error);
  return mHandle != nullptr;
}

bool SharedLibrary::IsOpen() const {
  return mHandle != nullptr;
}

void* SharedLibrary::Symbol(const char* name, std::string& error) const {
  if (mHandle == nullptr) {
    error = "library not loaded";
    return nullptr;
  }
  return FindLibrarySymbol(mHandle, name, error);
}

bool SharedLibrary::Contains(const void* address) const {
  return mHandle != nullptr && address != nullptr && LibraryContains(mHandle, address);
}

bool SharedLibrary::Close(std::string& error) {
  if (mHandle == nullptr) return true;
  // The handle survives a failure, so IsOpen stays true and Close can be tried again.
  if (!FreeLibraryFile(mHandle, error)) return false;
  mHandle = nullptr;
  return true;
}

}  // namespace ReZididAzi::platform
