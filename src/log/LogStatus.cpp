#include <ReZididAzi/LogStatus.h>
#include <ReZididAzi/Logger.h>

#include "log/LibraryModule.h"
#include "log/LogDiagnosis.h"
#include "log/LoggerLock.h"
#include "log/LoggerState.h"

namespace ReZididAzi {

struct detail::LoggerFlags {
  static bool Configured() {
    return Logger::sConfigured;
  }
  static bool ImportsLoaded() {
    return Logger::sImportsLoaded;
  }
  static bool Disabled() {
    return Logger::sDisabled;
  }
  static log4cxx::Logger* Bound(const Logger& logger) {
    return logger.mLogger;
  }
  // The next Logger runs the start sequence again.
  static void ForgetStart() {
    Logger::sConfigured = false;
  }
};

LogStatus GetLogStatus() {
  LogStatus snapshot;
  bool importsLoaded = false;
  {
    const detail::LoggerLock hold;
    if (!hold.IsLocked()) return snapshot;
    snapshot = detail::State().status;
    importsLoaded = detail::LoggerFlags::ImportsLoaded();
    snapshot.loggingOn = detail::LoggerFlags::Configured();
    snapshot.loggingDisabled = detail::LoggerFlags::Disabled();
    snapshot.boundLoggers = Logger::sLoggerCount;
  }
  // Without log4cxx the start never reached the configuration; the rows
  // still show what it would use. The files are read on the copy, with no
  // lock held, so that no Logger waits for them.
  if (!importsLoaded) detail::ExamineUnappliedConfiguration(snapshot);
  if (snapshot.libraryFolder.empty()) snapshot.libraryFolder = detail::LibraryFolder();
  return snapshot;
}

// The start runs as a program's would, on copies of the files; log4cxx's
// appenders are removed before the copies are, since they hold them open.
// The program's own first Logger then starts logging with the real files.
LogStatus DiagnoseLogging() {
  {
    const detail::LoggerLock hold;
    if (!hold.IsLocked()) return LogStatus();
    if (detail::LoggerFlags::Configured()) return GetLogStatus();
    detail::State().diagnosis.Begin();
  }
  { const Logger start("ReZididAzi", CONFIG_FROM_FILE); }
  LogStatus status = GetLogStatus();
  status.diagnosed = true;
  const detail::LoggerLock hold;
  if (hold.IsLocked()) {
    if (detail::Api() != nullptr && !detail::IsLog4cxxEnded()) detail::Api()->dropAppenders();
    detail::State().diagnosis.End();
    detail::LoggerFlags::ForgetStart();
  }
  return status;
}

std::string GetLogLevelName(const char* category) {
  const Logger logger(category != nullptr ? category : "", CONFIG_FROM_FILE);
  const detail::LoggerLock hold;
  log4cxx::Logger* const bound = detail::LoggerFlags::Bound(logger);
  if (!hold.IsLocked() || bound == nullptr || detail::Api() == nullptr) return "";
  char name[64] = {};
  if (!detail::Api()->effectiveLevel(bound, name, sizeof name)) return "";
  return name;
}

}  // namespace ReZididAzi
