#include <ReZididAzi/LogStatus.h>
#include <ReZididAzi/Logger.h>

#include "log/LibraryModule.h"
#include "log/LoggerState.h"

namespace ReZididAzi {

LogStatus GetLogStatus() {
  LogStatus snapshot;
  const LockScope hold(Logger::sLoggerMutex, 0);
  if (!hold.IsLocked()) return snapshot;
  snapshot = detail::State().status;
  if (snapshot.libraryFolder.empty()) snapshot.libraryFolder = detail::LibraryFolder();
  snapshot.loggingOn = Logger::sConfigured;
  snapshot.loggingDisabled = Logger::sDisabled;
  snapshot.boundLoggers = Logger::sLoggerCount;
  return snapshot;
}

}  // namespace ReZididAzi
