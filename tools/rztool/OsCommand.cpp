// rztool os [PID]: what the library knows of the computer, and whether a
// process runs.
#include <ReZididAzi/OSInformation.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

#include "Arguments.h"
#include "Commands.h"

namespace rztool {
namespace {

// Prints a fixed report about the computer, one labelled line per fact, and optionally whether a
// given process runs. RunOs reads the optional process number first, then asks OSInformation for
// each value in turn. The process line comes last, and the exit code stays 0 whether or not that
// process is found.
const char* YesNo(bool value) {
  return value ? "yes" : "no";
}

}  // namespace

int RunOs(const Args& args) {
  using ReZididAzi::OSInformation;
  long long pid = 0;
  if (!args.empty()) {
    std::string why;
    // Parsed before anything is printed, so a refused word leaves standard output empty. The
    // bounds are the full range of long long, so negative numbers are accepted too.
    const std::optional<std::int64_t> parsed = ParseSigned(
        args[0], std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), why);
    if (!parsed) return Refuse(why);
    pid = *parsed;
  }
  const std::string real = OSInformation::GetWindowsVersion(OSInformation::VERSION_TYPE_REAL);
  const std::string perceived =
      OSInformation::GetWindowsVersion(OSInformation::VERSION_TYPE_PERCEIVED);
  std::printf("real       %s\n", real.c_str());
  std::printf("perceived  %s\n", perceived.c_str());
  std::printf("version    %s\n", OSInformation::GetWindowsVersion().c_str());
  std::printf("WOW64      %s\n", YesNo(OSInformation::IsRunninWOW64()));
  std::printf("page size  %u\n", OSInformation::GetPageSize());
  std::printf("processors %u\n", OSInformation::GetNumberOfCPU());
  std::printf("drivers    %s\n", OSInformation::IsPoliciesAllowDriverInstallation()
                                     ? "unsigned allowed"
                                     : "unsigned not allowed");
  // Without a word pid is still 0, and the line is left out rather than reporting on process 0.
  if (args.size() == 1) {
    std::printf("process    %lld %s\n", pid,
                ReZididAzi::Process::IsProcessRunning(pid) ? "running" : "not running");
  }
  return 0;
}

}  // namespace rztool
