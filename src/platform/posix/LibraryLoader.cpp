/*
 * Wraps the dynamic linker's calls around an opaque library handle, which LoadLibraryFile yields
 * and the other functions take until FreeLibraryFile gives it back. Failed loads, lookups and
 * closes put the loader's text in `error`; success leaves it untouched.
 */
#include "platform/LibraryLoader.h"

#include <dlfcn.h>
#include <link.h>

namespace ReZididAzi::platform {
namespace {

std::string LoaderError() {
  // Reading the text also clears it, so it is fetched just once.
  const char* text = ::dlerror();
  return text != nullptr ? text : "unknown loader error";
}

}  // namespace

void* LoadLibraryFile(const std::string& path, bool global, std::string& error) {
  void* const library = ::dlopen(path.c_str(), RTLD_NOW | (global ? RTLD_GLOBAL : RTLD_LOCAL));
  if (library == nullptr) error = LoaderError();
  return library;
}

// An older error is dropped first, so that the text belongs to this lookup. A symbol whose address
// is null counts as a failure too.
void* FindLibrarySymbol(void* library, const char* name, std::string& error) {
  ::dlerror();
  void* const address = ::dlsym(library, name);
  if (address == nullptr) error = LoaderError();
  return address;
}

// The link map that holds `address` is the library's own.
bool LibraryContains(void* library, const void* address) {
  link_map* own = nullptr;
  if (::dlinfo(library, RTLD_DI_LINKMAP, &own) != 0 || own == nullptr) return false;
  Dl_info info;
  link_map* holder = nullptr;
  void* extra = &holder;
  if (::dladdr1(address, &info, static_cast<void**>(extra), RTLD_DL_LINKMAP) == 0) return false;
  return holder == own;
}

bool FreeLibraryFile(void* library, std::string& error) {
  if (::dlclose(library) == 0) return true;
  error = LoaderError();
  return false;
}

}  // namespace ReZididAzi::platform
