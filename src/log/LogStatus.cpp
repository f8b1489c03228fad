#include <ReZididAzi/LogStatus.h>
#include <ReZididAzi/Logger.h>

#include "log/LibraryModule.h"
#include "log/LogDiagnosis.h"
#include "log/LoggerLock.h"
#include "log/LoggerState.h"

namespace ReZididAzi {

LogStatus GetLogStatus() {
  LogStatus snapshot;
  const detail::LoggerLock hold;
  if (!hold.IsLocked()) return snapshot;
  // Without log4cxx the start never reached the configuration; the rows
  // still show what it would use.
  if (!Logger::sImportsLoaded) detail::ExamineUnappliedConfiguration(detail::State().status);
  snapshot = detail::State().status;
  if (snapshot.libraryFolder.empty()) snapshot.libraryFolder = detail::LibraryFolder();
  snapshot.loggingOn = Logger::sConfigured;
  snapshot.loggingDisabled = Logger::sDisabled;
  snapshot.boundLoggers = Logger::sLoggerCount;
  return snapshot;
}

std::string GetLogLevelName(const char* category) {
  const Logger logger(category != nullptr ? category : "", CONFIG_FROM_FILE);
  const detail::LoggerLock hold;
  if (!hold.IsLocked() || logger.mLogger == nullptr || detail::Api() == nullptr) return "";
  char name[64] = {};
  if (!detail::Api()->effectiveLevel(logger.mLogger, name, sizeof name)) return "";
  return name;
}

}  // namespace ReZididAzi
