// A plug-in whose static initialiser constructs a Logger, as an SDK plug-in's
// static logger does: it runs while the loader's lock is held. Before that it
// tells the host through the pipe named by RZ_PLUGIN_SIGNAL_FD and gives the
// host's other thread time to enter its own first Logger.
#include <ReZididAzi/Logger.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

int gBound = -1;

struct PluginLogger {
  PluginLogger() {
    if (const char* fd = std::getenv("RZ_PLUGIN_SIGNAL_FD")) {
      const char byte = 1;
      static_cast<void>(::write(std::atoi(fd), &byte, 1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const ReZididAzi::Logger logger("Plugin", ReZididAzi::CONFIG_FROM_FILE);
    gBound = logger.IsPriorityEnabled(ReZididAzi::PRIORITY_ERROR) ? 1 : 0;
  }
};

const PluginLogger gPluginLogger;

}  // namespace

extern "C" __attribute__((visibility("default"))) int PluginLoggerBound() {
  return gBound;
}
