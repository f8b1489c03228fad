// Loads the library only through the scenario plug-in, selected by argv[1]:
//   dlclose  unloading the library runs its clean-up: the registry's list
//            and mutex are freed at dlclose
//   exit     the library stays loaded to the end: a sink held by one of this
//            program's static objects (destroyed after the library's static
//            objects) is destroyed then, and a record logged then reaches
//            no sink, without a crash
//   reload   the library is loaded and unloaded 200 times; each time a
//            thread that is older than every load logs a record, which
//            the sink made in that round receives (each load gives the
//            older thread the library's thread-local state anew)
//   reload-around  while the library is loaded, another module with
//            thread-locals in the static TLS block (argv[3]) is loaded and
//            kept; the library is unloaded, loaded again and used
// argv[2] is the plug-in's path.
#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>
#include <thread>

#include "SinkScenario.h"

namespace {

using rzscenario::Say;

// Watches two addresses through the program's own operator delete, which
// every module of the process uses.
std::atomic<const void*> gWatchedList{nullptr};
std::atomic<const void*> gWatchedMutex{nullptr};
std::atomic<bool> gListFreed{false};
std::atomic<bool> gMutexFreed{false};

void NoteFree(const void* pointer) {
  if (pointer == nullptr) return;
  if (pointer == gWatchedList.load()) gListFreed.store(true);
  if (pointer == gWatchedMutex.load()) gMutexFreed.store(true);
}

struct Plugin {
  void* handle = nullptr;
  rzscenario::PluginSetup setup = nullptr;
  rzscenario::PluginTeardown teardown = nullptr;
  rzscenario::PluginCreateSink createSink = nullptr;
  rzscenario::PluginDestroySink destroySink = nullptr;
  rzscenario::PluginLog log = nullptr;
  rzscenario::PluginRegistry registry = nullptr;
};

template <typename Function>
bool Bind(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  if (function == nullptr) Say(std::string("missing ") + name);
  return function != nullptr;
}

bool Load(const char* path, Plugin& plugin) {
  plugin.handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (plugin.handle == nullptr) {
    Say(std::string("dlopen failed: ") + dlerror());
    return false;
  }
  return Bind(plugin.handle, "RzPluginSetup", plugin.setup) &&
         Bind(plugin.handle, "RzPluginTeardown", plugin.teardown) &&
         Bind(plugin.handle, "RzPluginCreateSink", plugin.createSink) &&
         Bind(plugin.handle, "RzPluginDestroySink", plugin.destroySink) &&
         Bind(plugin.handle, "RzPluginLog", plugin.log) &&
         Bind(plugin.handle, "RzPluginRegistry", plugin.registry);
}

bool LibraryIsLoaded() {
  void* const handle = dlopen("libReZididAzi.so.1", RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

int Dlclose(const char* path) {
  Plugin plugin;
  if (!Load(path, plugin)) return 1;
  plugin.setup();
  void* const sink = plugin.createSink();
  plugin.log("one");
  plugin.destroySink(sink);
  const void* list = nullptr;
  const void* mutex = nullptr;
  plugin.registry(&list, &mutex);
  plugin.teardown();
  Say(std::string("registry list=") + rzscenario::NullOrSet(list) +
      " mutex=" + rzscenario::NullOrSet(mutex));
  gWatchedList.store(list);
  gWatchedMutex.store(mutex);
  dlclose(plugin.handle);
  Say(std::string("unloaded=") + (LibraryIsLoaded() ? "no" : "yes") + " list freed=" +
      (gListFreed.load() ? "yes" : "no") + " mutex freed=" + (gMutexFreed.load() ? "yes" : "no"));
  return 0;
}

// Constructed before the library is loaded, so destroyed after everything
// of the library, its clean-up and its static objects included.
struct LastToGo {
  Plugin plugin;
  void* sink = nullptr;
  ~LastToGo() {
    if (sink == nullptr) return;
    plugin.log("late");
    Say("late record done");
    plugin.destroySink(sink);
    Say("late sink done");
  }
} gLastToGo;

int Exit(const char* path) {
  if (!Load(path, gLastToGo.plugin)) return 1;
  gLastToGo.plugin.setup();
  gLastToGo.sink = gLastToGo.plugin.createSink();
  gLastToGo.plugin.log("early");
  return 0;
}

// Runs one call at a time on a thread that was started before the library
// was ever loaded.
class OlderThread {
 public:
  OlderThread() : mThread([this] { Serve(); }) {}
  ~OlderThread() {
    Run(nullptr);
    mThread.join();
  }
  OlderThread(const OlderThread&) = delete;
  OlderThread& operator=(const OlderThread&) = delete;

  // Runs `call` there and waits for it; null ends the thread.
  void Run(void (*call)(const Plugin&), const Plugin* plugin = nullptr) {
    std::unique_lock<std::mutex> hold(mMutex);
    mCall = call;
    mPlugin = plugin;
    mPending = true;
    mChanged.notify_all();
    mChanged.wait(hold, [this] { return !mPending; });
  }

 private:
  void Serve() {
    for (;;) {
      std::unique_lock<std::mutex> hold(mMutex);
      mChanged.wait(hold, [this] { return mPending; });
      void (*const call)(const Plugin&) = mCall;
      if (call != nullptr) call(*mPlugin);
      mPending = false;
      mChanged.notify_all();
      if (call == nullptr) return;
    }
  }

  std::mutex mMutex;
  std::condition_variable mChanged;
  void (*mCall)(const Plugin&) = nullptr;
  const Plugin* mPlugin = nullptr;
  bool mPending = false;
  std::thread mThread;
};

// Loads the library through the plug-in and makes a sink; `log` logs to it,
// and `whileLoaded`, if any, runs before the library is unloaded again.
template <typename Log>
bool UseOnce(const char* path, Log log, bool (*whileLoaded)(const char*) = nullptr,
             const char* other = nullptr) {
  Plugin plugin;
  if (!Load(path, plugin)) return false;
  plugin.setup();
  void* const sink = plugin.createSink();
  log(plugin);
  plugin.destroySink(sink);
  plugin.teardown();
  const bool done = whileLoaded == nullptr || whileLoaded(other);
  dlclose(plugin.handle);
  return done;
}

// Logs `message` on the calling thread.
auto Logging(const char* message) {
  return [message](const Plugin& plugin) { plugin.log(message); };
}

int Reload(const char* path) {
  constexpr int kRounds = 200;
  OlderThread older;
  const auto fromOlder = [&older](const Plugin& plugin) {
    older.Run([](const Plugin& loaded) { loaded.log("from the older thread"); }, &plugin);
  };
  for (int round = 0; round < kRounds; ++round) {
    if (!UseOnce(path, fromOlder)) {
      Say("round " + std::to_string(round));
      return 1;
    }
    if (LibraryIsLoaded()) {
      Say("still loaded after round " + std::to_string(round));
      return 1;
    }
  }
  Say("rounds=" + std::to_string(kRounds));
  return 0;
}

bool LoadOther(const char* other) {
  if (dlopen(other, RTLD_NOW | RTLD_LOCAL) == nullptr) {
    Say(std::string("other module: ") + dlerror());
    return false;
  }
  Say("other module loaded");
  return true;
}

int ReloadAround(const char* path, const char* other) {
  if (!UseOnce(path, Logging("first load"), LoadOther, other)) return 1;
  return UseOnce(path, Logging("second load")) ? 0 : 1;
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* const memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* pointer) noexcept {
  NoteFree(pointer);
  std::free(pointer);
}
void operator delete[](void* pointer) noexcept {
  operator delete(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
  operator delete(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
  operator delete(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
  operator delete(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
  operator delete(pointer);
}

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const char* const path = argc > 2 ? argv[2] : "";
  if (mode == "dlclose") return Dlclose(path);
  if (mode == "exit") return Exit(path);
  if (mode == "reload") return Reload(path);
  if (mode == "reload-around") return ReloadAround(path, argc > 3 ? argv[3] : "");
  Say("unknown mode " + mode);
  return 2;
}
