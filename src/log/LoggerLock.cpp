#include "log/LoggerLock.h"

#include "log/LibraryModule.h"
#include "platform/DebugOutput.h"

namespace ReZididAzi::detail {

LoggerLock::LoggerLock() {
  if (IsLibraryAttached()) {
    mScope.emplace(Logger::sLoggerMutex, 0);
    return;
  }
  platform::DebugOutput(
      "ReZididAzi::Logger: the logger mutex does not exist (library not attached); the logger "
      "is inert");
}

}  // namespace ReZididAzi::detail
