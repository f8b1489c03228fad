#include <ReZididAzi/LogStatus.h>
#include <ReZididAzi/Logger.h>

#include "log/LibraryModule.h"
#include "log/LoggerLock.h"
#include "log/LoggerState.h"

namespace ReZididAzi {

struct detail::LoggerFlags {
  static bool Configured() {
    return Logger::sConfigured;
  }
  static bool Disabled() {
    return Logger::sDisabled;
  }
};

LogStatus GetLogStatus() {
  LogStatus snapshot;
  const detail::LoggerLock hold;
  if (!hold.IsLocked()) return snapshot;
  snapshot = detail::State().status;
  if (snapshot.libraryFolder.empty()) snapshot.libraryFolder = detail::LibraryFolder();
  snapshot.loggingOn = detail::LoggerFlags::Configured();
  snapshot.loggingDisabled = detail::LoggerFlags::Disabled();
  snapshot.boundLoggers = Logger::sLoggerCount;
  return snapshot;
}

}  // namespace ReZididAzi
