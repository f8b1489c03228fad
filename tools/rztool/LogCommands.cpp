// rztool doctor and rztool log: why logging is on or off, and one record.
#include <ReZididAzi/LogMacros.h>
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

// "present", "missing", or why a present file cannot be read.
std::string Presence(bool present, const std::string& error, const char* presentText,
                     const char* missingText) {
  if (!present) return missingText;
  return error.empty() ? presentText : "(cannot be read: " + error + ")";
}

void ReportConfiguration(const ReZididAzi::LogStatus& status) {
  if (status.qvLogConfigSet) {
    Row("QV_LOG_CONFIG", Quoted(status.qvLogConfigValue) + " " +
                             Presence(status.qvLogConfigPresent, status.qvLogConfigError,
                                      "(file present)", "(no such file)"));
  } else {
    Row("QV_LOG_CONFIG", "not set");
  }
  if (!status.defaultConfigPath.empty()) {
    Row("default file", status.defaultConfigPath + " " +
                            Presence(status.defaultConfigPresent, status.defaultConfigError,
                                     "(present)", "(missing)"));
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

void ReportRoot(const ReZididAzi::LogStatus& status) {
  if (status.rootLevel.empty()) {
    Row("root logger", "(not asked: no configuration applied)");
    return;
  }
  Row("root logger", "level " + status.rootLevel + ", " +
                         std::to_string(status.rootAppenders.size()) + " appender(s)");
  for (const ReZididAzi::LogAppenderStatus& appender : status.rootAppenders) {
    Row("  appender", appender.name + " (" + appender.className + ")");
    if (appender.file.empty()) continue;
    Row("    file", appender.file + (appender.folderWritable ? " (folder writable)"
                                                             : " (folder NOT writable)"));
  }
}

std::string Where(const ReZididAzi::LogFinding& finding) {
  std::string where = finding.file;
  if (finding.line != 0) where += ":" + std::to_string(finding.line);
  return where.empty() ? "" : where + ": ";
}

// One line a finding, in the words the README's list uses.
std::string Describe(const ReZididAzi::LogFinding& finding) {
  using Kind = ReZididAzi::LogFindingKind;
  const std::string key = Quoted(finding.key);
  switch (finding.kind) {
    case Kind::EmptyReference:
      return "$(" + finding.text + ") in the value of " + key + " expanded to nothing";
    case Kind::BlankInKey:
      return "key " + key + " has blanks around it, which log4cxx keeps";
    case Kind::KeyOutsideLog4j:
      return "key " + key + " does not begin with \"log4j.\", log4cxx ignores it";
    case Kind::CutByComment:
      return "'#' cut the line short (" + key + "), dropping " + Quoted(finding.text);
    case Kind::LineIgnored:
      return "line " + key + " ignored: " + finding.text;
    case Kind::AppenderNotCreated:
      return "rootLogger names appender " + Quoted(finding.text) + ", which log4cxx did not create";
    case Kind::FileUnreadable:
      return "cannot be read: " + finding.text;
  }
  return finding.text;
}

void ReportFindings(const ReZididAzi::LogStatus& status) {
  for (const ReZididAzi::LogFinding& finding : status.findings) {
    Row("finding", Where(finding) + Describe(finding));
  }
  if (status.loggingOn && status.rootAppenders.empty()) {
    Row("finding", "the root logger has no appender: records go nowhere");
  }
}

// The six log4cxx levels, as log4cxx numbers them; the library's own
// priorities are three of them.
struct LevelName {
  const char* upper;
  const char* lower;
  int value;
};

constexpr LevelName kLevels[] = {
    {"TRACE", "trace", 5000},
    {"DEBUG", "debug", 10000},
    {"INFO", "info", ReZididAzi::PRIORITY_INFO},
    {"WARN", "warn", ReZididAzi::PRIORITY_WARN},
    {"ERROR", "error", ReZididAzi::PRIORITY_ERROR},
    {"FATAL", "fatal", 50000},
};

bool ParseLevel(const std::string& text, ReZididAzi::PriorityLevel& level) {
  for (const LevelName& name : kLevels) {
    if (text == name.upper || text == name.lower) {
      level = static_cast<ReZididAzi::PriorityLevel>(name.value);
      return true;
    }
  }
  return false;
}

}  // namespace

// 0 only when logging is on, the root logger has an appender and nothing
// was found; 1 otherwise.
int RunDoctor(const Args&) {
  // The first logger of the process runs the start sequence.
  const ReZididAzi::Logger probe("rztool", ReZididAzi::CONFIG_FROM_FILE);
  const ReZididAzi::LogStatus status = ReZididAzi::GetLogStatus();
  Row("library folder", status.libraryFolder.empty() ? "(unknown)" : status.libraryFolder);
  ReportLog4cxx(status);
  ReportConfiguration(status);
  ReportRoot(status);
  Row("system line", status.systemLine.empty() ? "(none)" : Quoted(status.systemLine));
  Row("logging", status.loggingOn ? "on" : "off");
  ReportFindings(status);
  const bool healthy = status.loggingOn && !status.rootAppenders.empty() && status.findings.empty();
  Row("verdict",
      healthy ? "ok" : "logging will not work as configured (see README: Logging does not appear)");
  return healthy ? 0 : 1;
}

int RunLog(const Args& args) {
  ReZididAzi::PriorityLevel level;
  if (!ParseLevel(args.at(1), level)) {
    return Refuse("unknown level: " + args[1] + " (TRACE, DEBUG, INFO, WARN, ERROR or FATAL)");
  }
  const ReZididAzi::Logger logger(args[0].c_str(), ReZididAzi::CONFIG_FROM_FILE);
  if (!logger.IsPriorityEnabled(level)) {
    const std::string set = ReZididAzi::GetLogLevelName(args[0].c_str());
    if (set.empty()) {
      std::fprintf(stderr, "not written: logging is off (see rztool doctor)\n");
    } else {
      std::fprintf(stderr,
                   "not written: %s is below the level set for %s, %s (see rztool doctor)\n",
                   args[1].c_str(), args[0].c_str(), set.c_str());
    }
    return 1;
  }
  RZ_LOG(logger, level, "%s", args[2].c_str());
  return 0;
}

}  // namespace rztool
