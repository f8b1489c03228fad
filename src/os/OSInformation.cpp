// The queries that read no platform service of their own.
#include <ReZididAzi/OSInformation.h>

#include <string>

#include "platform/Environment.h"
#include "platform/VersionName.h"

namespace ReZididAzi {

std::string OSInformation::GetWindowsVersion() {
  const std::string real = GetWindowsVersion(VERSION_TYPE_REAL);
  return os::CombineVersionNames(real, GetWindowsVersion(VERSION_TYPE_PERCEIVED));
}

// Set only for a 32-bit process on 64-bit Windows; an exact match, so a
// longer value does not count.
bool OSInformation::IsRunninWOW64() {
  std::string architecture;
  return platform::ReadEnvironmentVariable("PROCESSOR_ARCHITEW6432", architecture) &&
         architecture == "AMD64";
}

}  // namespace ReZididAzi
