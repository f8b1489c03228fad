// A DLL that uses the library for a program that does not import it: when
// the program frees this DLL, the library is unloaded with it (FreeLibrary
// detach under the loader's lock).
#include <ReZididAzi/Logger.h>

extern "C" __declspec(dllexport) int ProbeLog() {
  const ReZididAzi::Logger logger("Probe", ReZididAzi::CONFIG_FROM_FILE);
  return logger.IsPriorityEnabled(ReZididAzi::PRIORITY_ERROR) ? 1 : 0;
}

// Takes the logger's mutex and keeps it: the calling thread holds it.
extern "C" __declspec(dllexport) int ProbeHoldLoggerMutex() {
  return ReZididAzi::Logger::sLoggerMutex.Wait().GetCode() == ReZididAzi::OK ? 1 : 0;
}
