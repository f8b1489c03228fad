// A plug-in whose static initialiser constructs a Logger, as an SDK plug-in's
// static logger does: it runs while the loader's lock is held. Before that it
// tells the host through the pipe named by RZ_PLUGIN_SIGNAL_FD and gives the
// host's other thread time to enter its own first Logger.
#include <ReZididAzi/Logger.h>

#include <chrono>

#include "PluginRace.h"

namespace {

int gBound = -1;

struct PluginLogger {
  PluginLogger() {
    rzscenario::SignalPluginHost(std::chrono::milliseconds(500));
    const ReZididAzi::Logger logger("Plugin", ReZididAzi::CONFIG_FROM_FILE);
    gBound = logger.IsPriorityEnabled(ReZididAzi::PRIORITY_ERROR) ? 1 : 0;
  }
};

const PluginLogger gPluginLogger;

}  // namespace

extern "C" __attribute__((visibility("default"))) int PluginLoggerBound() {
  return gBound;
}
