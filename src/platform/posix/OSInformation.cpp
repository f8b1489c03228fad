#include <ReZididAzi/OSInformation.h>

#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <fstream>

#include "platform/VersionName.h"

namespace ReZididAzi {
namespace {

// The real kernel version, as last read: four 16-bit parts, written whole.
std::atomic<std::uint64_t> gRealVersion{0};

// The first line of a small kernel file; false when it cannot be read or is
// empty.
bool ReadFirstLine(const char* path, std::string& line) {
  std::ifstream file(path);
  return std::getline(file, line) && !line.empty();
}

// What uname reports to this process; a personality such as UNAME26 changes
// the release.
bool ReadPerceivedVersion(os::VersionText& version) {
  utsname names{};
  if (uname(&names) != 0) return false;
  version.system = names.sysname;
  version.release = names.release;
  return true;
}

// The kernel's own record, which no personality changes.
bool ReadRealVersion(os::VersionText& version) {
  return ReadFirstLine("/proc/sys/kernel/ostype", version.system) &&
         ReadFirstLine("/proc/sys/kernel/osrelease", version.release);
}

// A positive sysconf count, or 0 when the system cannot tell.
unsigned int SystemCount(int name) {
  const long value = sysconf(name);
  return value > 0 && value <= UINT_MAX ? static_cast<unsigned int>(value) : 0;
}

}  // namespace

unsigned int OSInformation::GetNumberOfCPU() {
  return SystemCount(_SC_NPROCESSORS_ONLN);
}

unsigned int OSInformation::GetPageSize() {
  return SystemCount(_SC_PAGESIZE);
}

std::string OSInformation::GetWindowsVersion(VersionTypeEnum type) {
  if (type == VERSION_TYPE_REAL) {
    return os::NameRealVersion(ReadRealVersion, ReadPerceivedVersion, gRealVersion);
  }
  return os::NameVersion(ReadPerceivedVersion);
}

// Linux is no Windows version, whichever way it is asked.
bool OSInformation::IsXPSP2OrGreater() {
  return false;
}
bool OSInformation::IsVistaOrGreater() {
  return false;
}
bool OSInformation::Is7OrGreater() {
  return false;
}
bool OSInformation::Is8OrGreater() {
  return false;
}
bool OSInformation::Is8Point1OrGreater(VersionTypeEnum) {
  return false;
}
bool OSInformation::Is10OrGreater(VersionTypeEnum) {
  return false;
}

}  // namespace ReZididAzi

// The kernel's files are read without any lock of the loader.
void ReZididAzi::os::ReadRealVersionAhead() {}
