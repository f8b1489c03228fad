#include "log/LibraryModule.h"

#include <ReZididAzi/LogSink.h>
#include <ReZididAzi/Logger.h>

#include <atomic>

#include "log/LoggerState.h"
#include "platform/LibraryFiles.h"
#include "platform/ModulePath.h"

namespace ReZididAzi::detail {
namespace {

// Written once while the library is attached, before any thread can use it.
const void* gLibraryModule = nullptr;
// Constant-initialised and trivially destroyed, so that it can be read at any
// time, also before the process-wide objects exist and after they are gone
// (a destroyed object's own fields cannot tell that reliably).
std::atomic<bool> gAttached{false};
std::atomic<bool> gDetaching{false};

}  // namespace

void AttachLibrary(const void* module) {
  gLibraryModule = module;
  gAttached.store(true, std::memory_order_release);
}

void DetachLibrary() {
  if (!IsLibraryAttached()) return;
  Logger::UnloadImports();
  FreeSinkRegistry();
  gAttached.store(false, std::memory_order_release);
  ReleaseStatus();
}

// When log4cxx stays loaded (another thread holds the mutex), so does the
// binding, whose process end would otherwise call into this library after
// it is gone.
void DetachLibraryWithoutWaiting() {
  gDetaching.store(true, std::memory_order_release);
  const Log4cxxApi* const api = Api();
  DetachLibrary();
  if (api != nullptr && Api() != nullptr) api->callAtProcessEnd(nullptr);
  gDetaching.store(false, std::memory_order_release);
}

bool IsLibraryDetaching() {
  return gDetaching.load(std::memory_order_acquire);
}

void EndLibraryObjects() {
  gAttached.store(false, std::memory_order_release);
}

bool IsLibraryAttached() {
  return gAttached.load(std::memory_order_acquire);
}

std::string LibraryFolder() {
  const std::string file = platform::ModuleFileName(gLibraryModule);
  const std::size_t cut = file.find_last_of(platform::kPathSeparator);
  if (cut == std::string::npos) return {};
  return file.substr(0, cut);
}

}  // namespace ReZididAzi::detail
