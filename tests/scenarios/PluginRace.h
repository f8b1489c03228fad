// A plug-in whose static initialiser, run under the loader's lock, uses the
// library while another thread of its host enters the library's first start:
// the two sides of that race, which must end unless they deadlock.
#ifndef REZIDIDAZI_TESTS_SCENARIOS_PLUGINRACE_H
#define REZIDIDAZI_TESTS_SCENARIOS_PLUGINRACE_H

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace rzscenario {

// In the plug-in's initialiser: tells the host through the pipe named by
// RZ_PLUGIN_SIGNAL_FD, then gives the host's other thread `grace` to get
// into the library first.
inline void SignalPluginHost(std::chrono::milliseconds grace) {
  if (const char* fd = std::getenv("RZ_PLUGIN_SIGNAL_FD")) {
    const char byte = 1;
    static_cast<void>(::write(std::atoi(fd), &byte, 1));
  }
  std::this_thread::sleep_for(grace);
}

// In the host: thread B opens `plugin`; thread A, already running, runs
// `first` once the plug-in's initialiser has signalled. Returns the
// plug-in's handle, null when it did not load. When the pipe cannot be made
// the process ends with 4; when the two have not both ended within
// `watchdog`, it ends with 3 after `onDeadlock`.
inline void* LoadPluginDuring(const char* plugin, const std::function<void()>& first,
                              std::chrono::seconds watchdog,
                              const std::function<void()>& onDeadlock) {
  int signal[2];
  if (::pipe(signal) != 0) std::exit(4);
  ::setenv("RZ_PLUGIN_SIGNAL_FD", std::to_string(signal[1]).c_str(), 1);
  std::mutex mutex;
  std::condition_variable changed;
  int finished = 0;
  const auto finish = [&] {
    const std::lock_guard<std::mutex> hold(mutex);
    ++finished;
    changed.notify_all();
  };
  std::thread a([&] {
    char byte = 0;
    if (::read(signal[0], &byte, 1) == 1) first();
    finish();
  });
  void* loaded = nullptr;
  std::thread b([&] {
    loaded = ::dlopen(plugin, RTLD_NOW);
    finish();
  });
  {
    std::unique_lock<std::mutex> hold(mutex);
    // A watchdog, not a measurement: a deadlock never ends.
    if (!changed.wait_for(hold, watchdog, [&] { return finished == 2; })) {
      onDeadlock();
      ::_exit(3);
    }
  }
  a.join();
  b.join();
  return loaded;
}

}  // namespace rzscenario

#endif
