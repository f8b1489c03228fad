#include "log/LibraryModule.h"

#include "platform/ModulePath.h"

namespace ReZididAzi::detail {
namespace {

// Written once while the library is attached, before any thread can use it.
const void* gLibraryModule = nullptr;

}  // namespace

void RecordLibraryModule() {
  gLibraryModule = platform::ThisModule();
}

std::string LibraryFolder() {
  const std::string file = platform::ModuleFileName(gLibraryModule);
  const std::size_t cut = file.find_last_of('/');
  if (cut == std::string::npos) return {};
  return file.substr(0, cut);
}

}  // namespace ReZididAzi::detail
