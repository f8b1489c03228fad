// rztool os [PID]: what the library knows of the computer, and whether a
// process runs.
#include <ReZididAzi/OSInformation.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "Commands.h"

namespace rztool {
namespace {

bool ParsePid(const std::string& text, long long& pid) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  pid = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && *end == '\0';
}

const char* YesNo(bool value) {
  return value ? "yes" : "no";
}

}  // namespace

int RunOs(const Args& args) {
  using ReZididAzi::OSInformation;
  long long pid = 0;
  if (args.size() > 1 || (args.size() == 1 && !ParsePid(args[0], pid))) return kUsageError;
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
  if (args.size() == 1) {
    std::printf("process    %lld %s\n", pid,
                ReZididAzi::Process::IsProcessRunning(pid) ? "running" : "not running");
  }
  return 0;
}

}  // namespace rztool
