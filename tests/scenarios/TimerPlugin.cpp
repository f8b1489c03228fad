// A plug-in whose static initialiser starts a Timer, as an SDK plug-in's
// static timer does: it runs while the loader's lock is held. Before that it
// tells the host through the pipe named by RZ_PLUGIN_SIGNAL_FD and gives the
// host's other thread time to start the process's first Timer.
#include <ReZididAzi/Timer.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

void Nothing(void*) {}

struct PluginTimer {
  PluginTimer() {
    if (const char* fd = std::getenv("RZ_PLUGIN_SIGNAL_FD")) {
      const char byte = 1;
      static_cast<void>(::write(std::atoi(fd), &byte, 1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ReZididAzi::Timer timer(1000, false, nullptr, Nothing);
    started = timer.Start().IsOK();
  }
  bool started = false;
};

const PluginTimer gPluginTimer;

}  // namespace

extern "C" __attribute__((visibility("default"))) int TimerPluginStarted() {
  return gPluginTimer.started ? 1 : 0;
}
