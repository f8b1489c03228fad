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

// A record at `level` on a category whose level log4cxx names `set` passes
// the category's level (ALL lets everything through, OFF nothing).
bool PassesLevel(ReZididAzi::PriorityLevel level, const std::string& set) {
  if (set == "ALL") return true;
  ReZididAzi::PriorityLevel threshold;
  return set != "OFF" && ParseLevel(set, threshold) && level >= threshold;
}

}  // namespace

// 0 only when logging is on, the root logger has an appender and nothing
// was found; 1 otherwise. The diagnosis runs the start sequence as the
// program would, without touching the files that the configuration names.
int RunDoctor(const Args&) {
  const ReZididAzi::LogStatus status = ReZididAzi::DiagnoseLogging();
  std::fputs(ReZididAzi::FormatLogStatus(status).c_str(), stdout);
  return ReZididAzi::IsLogHealthy(status) ? 0 : 1;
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
    } else if (PassesLevel(level, set)) {
      std::fprintf(stderr,
                   "not written: %s is below log4j.threshold, below which log4cxx drops every "
                   "record (see rztool doctor)\n",
                   args[1].c_str());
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
