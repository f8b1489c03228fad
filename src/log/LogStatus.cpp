#include <ReZididAzi/LogStatus.h>
#include <ReZididAzi/Logger.h>

#include "log/LibraryModule.h"
#include "log/LoggerLock.h"
#include "log/LoggerState.h"

namespace ReZididAzi {

LogStatus GetLogStatus() {
  LogStatus snapshot;
  const detail::LoggerLock hold;
  if (!hold.IsLocked()) return snapshot;
  snapshot = detail::State().status;
  if (snapshot.libraryFolder.empty()) snapshot.libraryFolder = detail::LibraryFolder();
  snapshot.loggingOn = Logger::sConfigured;
  snapshot.loggingDisabled = Logger::sDisabled;
  snapshot.boundLoggers = Logger::sLoggerCount;
  return snapshot;
}

}  // namespace ReZididAzi
