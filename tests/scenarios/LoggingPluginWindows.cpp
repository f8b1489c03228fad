// A plug-in DLL whose static initialiser constructs a Logger, as an SDK
// plug-in's static logger does: it runs while the loader's lock is held.
// Before that it sets the host's event and gives the host's other thread
// time to enter its own first Logger (RZ_PLUGIN_WAIT_MS, 500 ms unless set).
#include <ReZididAzi/Logger.h>
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

int gBound = -1;

struct PluginLogger {
  PluginLogger() {
    const std::string name = "rz-plugin-" + std::to_string(GetCurrentProcessId());
    HANDLE const event = OpenEventA(EVENT_MODIFY_STATE, FALSE, name.c_str());
    if (event != nullptr) {
      SetEvent(event);
      CloseHandle(event);
    }
    char wait[16] = {};
    Sleep(GetEnvironmentVariableA("RZ_PLUGIN_WAIT_MS", wait, sizeof wait) != 0
              ? static_cast<DWORD>(std::strtoul(wait, nullptr, 10))
              : 500);
    const ReZididAzi::Logger logger("Plugin", ReZididAzi::CONFIG_FROM_FILE);
    gBound = logger.IsPriorityEnabled(ReZididAzi::PRIORITY_ERROR) ? 1 : 0;
  }
};

const PluginLogger gPluginLogger;

}  // namespace

extern "C" __declspec(dllexport) int PluginLoggerBound() {
  return gBound;
}
