// rztool doctor and rztool log: why logging is on or off, and one record.
#include <ReZididAzi/LogStatus.h>
#include <ReZididAzi/Logger.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Arguments.h"
#include "Commands.h"

namespace rztool {
namespace {

const char* YesNo(bool value) {
  return value ? "yes" : "no";
}

void Row(const char* name, const std::string& value) {
  std::printf("%-16s %s\n", name, value.c_str());
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

void ReportLog4cxx(const ReZididAzi::LogStatus& status) {
  Row("log4cxx", status.log4cxxPath.empty() ? "(no library folder)" : status.log4cxxPath);
  Row("  found", YesNo(status.log4cxxFound));
  Row("  loaded", YesNo(status.log4cxxLoaded));
  Row("binding", status.bindingPath.empty() ? "(not tried)" : status.bindingPath);
  Row("  bound", YesNo(status.bindingLoaded));
  if (!status.loadError.empty()) Row("  why", status.loadError);
  if (!status.log4cxxFound) Row("  why", "nothing at the fixed place: logging stays off");
}

void ReportConfiguration(const ReZididAzi::LogStatus& status) {
  if (status.qvLogConfigSet) {
    Row("QV_LOG_CONFIG", Quoted(status.qvLogConfigValue) +
                             (status.qvLogConfigPresent ? " (file present)" : " (no such file)"));
  } else {
    Row("QV_LOG_CONFIG", "not set");
  }
  if (!status.defaultConfigPath.empty()) {
    Row("default file",
        status.defaultConfigPath + (status.defaultConfigPresent ? " (present)" : " (missing)"));
  }
  std::string chosen = status.configSource;
  if (!status.configPath.empty()) chosen += ": " + status.configPath;
  if (status.configSource == "none") {
    chosen += status.log4cxxLoaded ? " (no usable configuration file)" : " (log4cxx not loaded)";
  }
  Row("configuration", chosen);
  Row("properties", std::to_string(status.propertyCount));
  if (!status.configureError.empty()) Row("  refused", status.configureError);
}

bool ParseLevel(const std::string& text, ReZididAzi::PriorityLevel& level) {
  if (text == "ERROR" || text == "error") {
    level = ReZididAzi::PRIORITY_ERROR;
  } else if (text == "WARN" || text == "warn") {
    level = ReZididAzi::PRIORITY_WARN;
  } else if (text == "INFO" || text == "info") {
    level = ReZididAzi::PRIORITY_INFO;
  } else {
    return false;
  }
  return true;
}

}  // namespace

int RunDoctor(const Args& args) {
  if (!args.empty()) return kUsageError;
  // The first logger of the process runs the start sequence.
  const ReZididAzi::Logger probe("rztool", ReZididAzi::CONFIG_FROM_FILE);
  const ReZididAzi::LogStatus status = ReZididAzi::GetLogStatus();
  Row("library folder", status.libraryFolder.empty() ? "(unknown)" : status.libraryFolder);
  ReportLog4cxx(status);
  ReportConfiguration(status);
  Row("system line", status.systemLine.empty() ? "(none)" : Quoted(status.systemLine));
  Row("logging", status.loggingOn ? "on" : "off");
  return 0;
}

int RunLog(const Args& args) {
  ReZididAzi::PriorityLevel level;
  if (!ParseLevel(args.at(1), level)) {
    return Refuse("unknown level: " + args[1] + " (ERROR, WARN or INFO)");
  }
  const ReZididAzi::Logger logger(args[0].c_str(), ReZididAzi::CONFIG_FROM_FILE);
  if (!logger.IsPriorityEnabled(level)) {
    std::fprintf(stderr, "not written: %s is not enabled on %s (see rztool doctor)\n",
                 args[1].c_str(), args[0].c_str());
    return 1;
  }
  logger.Log(level, __FILE__, __LINE__, "rztool::RunLog", "%s", args[2].c_str());
  return 0;
}

}  // namespace rztool
