/*
 * Decides whether driver installation is allowed by asking a reader for the policies in turn, from
 * index 0 to kPolicyCount - 1. The first outcome that refuses ends the walk with false, and later
 * policies are then not read; a policy that is absent does not refuse. One logger, made at the
 * start of the walk, carries the messages on the way.
 */
#include "platform/DriverPolicy.h"

#include <ReZididAzi/Logger.h>

#include <cstdarg>
#include <cstdio>

#include "log/LibraryLog.h"

namespace ReZididAzi::os {
namespace {

constexpr const char* kFunction = "ReZididAzi::OSInformation::IsPoliciesAllowDriverInstallation";

// The one logger of a walk. Formats only when the level is enabled.
class WalkLog {
 public:
  WalkLog() : mLogger("ReZididAzi", CONFIG_FROM_FILE) {}

  void Write(PriorityLevel level, const detail::SourcePlace& place, const char* format, ...) const
      REZIDIDAZI_PRINTF(4, 5);

 private:
  const Logger mLogger;
};

void WalkLog::Write(PriorityLevel level, const detail::SourcePlace& place, const char* format,
                    ...) const {
  if (!mLogger.IsPriorityEnabled(level)) return;
  char text[1024] = {};
  va_list args;
  va_start(args, format);
  // Text beyond 1023 characters is cut off; a negative result means the formatting failed, and an
  // empty text is logged then.
  if (std::vsnprintf(text, sizeof text, format, args) < 0) text[0] = '\0';
  va_end(args);
  // Passed as an argument, since a percent sign in the finished text would otherwise be read as a
  // format again.
  mLogger.Log(level, place.file, place.line, place.function, "%s", text);
}

// Examines value `index`; false when the walk must stop and refuse.
bool ExaminePolicy(const WalkLog& log, int index, const PolicyRead& read) {
  // Stays 1 when the source is missing or cannot be opened, or the value is missing, so such a
  // policy is logged as 1 and the walk goes on.
  int value = 1;
  switch (read.outcome) {
    case PolicyOutcome::kSourceMissing:
      log.Write(PRIORITY_INFO, RZ_HERE(kFunction), "Policies not found at %d. Use lValue = %d",
                index, value);
      break;
    case PolicyOutcome::kSourceUnopenable:
      log.Write(PRIORITY_INFO, RZ_HERE(kFunction),
                "The registry key cannot be opened for %d. Use lValue = %d. Error = %d", index,
                value, read.error);
      break;
    case PolicyOutcome::kValueMissing:
      break;
    case PolicyOutcome::kValueTooLong:
      return false;
    case PolicyOutcome::kReadFailed:
      log.Write(PRIORITY_ERROR, RZ_HERE(kFunction), "Fail the registry access with error %d",
                read.error);
      return false;
    case PolicyOutcome::kWrongType:
      log.Write(PRIORITY_ERROR, RZ_HERE(kFunction), "The registry key is not the proper type!!!");
      return false;
    case PolicyOutcome::kValue:
      if (read.value == kPolicyRefuses) {
        log.Write(PRIORITY_ERROR, RZ_HERE(kFunction),
                  "Driver Signing Policies doesn't allow the installation of unsigned drivers");
        return false;
      }
      value = static_cast<int>(read.value);
      break;
  }
  log.Write(PRIORITY_INFO, RZ_HERE(kFunction), "Driver Signing policy for %d is %d", index, value);
  return true;
}

}  // namespace

bool WalkDriverPolicies(const PolicyReader& read) {
  const WalkLog log;
  for (int index = 0; index < kPolicyCount; ++index) {
    if (!ExaminePolicy(log, index, read(index))) return false;
  }
  log.Write(PRIORITY_INFO, RZ_HERE(kFunction), "Allow driver installation");
  return true;
}

}  // namespace ReZididAzi::os
