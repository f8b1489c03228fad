// The loader calls no entry point of a shared object here: the last of the
// process-wide objects stands in, constructed when the library is loaded and
// destroyed at dlclose or at process exit.
#include "platform/EntryPoint.h"

#include <dlfcn.h>

#include "log/LibraryModule.h"

namespace ReZididAzi::platform {
namespace {

// Any address inside the library names its module.
const char kAnchor = 0;

const void* ThisModule() {
  Dl_info info;
  if (::dladdr(&kAnchor, &info) == 0) return nullptr;
  return info.dli_fbase;
}

}  // namespace

void ProcessObjectsConstructed() {
  detail::AttachLibrary(ThisModule());
}

void ProcessObjectsEnding() {
  detail::DetachLibrary();
}

}  // namespace ReZididAzi::platform
