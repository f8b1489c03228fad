#include "platform/ModulePath.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

namespace ReZididAzi::platform {

std::string ModuleFileName(const void* module) {
  if (module == nullptr) return {};
  Dl_info info;
  if (::dladdr(module, &info) == 0 || info.dli_fname == nullptr || info.dli_fname[0] == '\0') {
    return {};
  }
  // The loader keeps the name it was given, possibly relative or through a
  // link; the real file is what lies beside the library's companions.
  char resolved[PATH_MAX];
  if (::realpath(info.dli_fname, resolved) != nullptr) return resolved;
  return info.dli_fname;
}

// The path calls take bytes.
std::size_t PathLength(const std::string& path) {
  return path.size();
}

}  // namespace ReZididAzi::platform
