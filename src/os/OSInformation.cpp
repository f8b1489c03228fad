// The queries that read no platform service of their own.
#include <ReZididAzi/OSInformation.h>

#include <cstdlib>
#include <cstring>

#include "platform/VersionName.h"

namespace ReZididAzi {

std::string OSInformation::GetWindowsVersion() {
  const std::string real = GetWindowsVersion(VERSION_TYPE_REAL);
  return os::CombineVersionNames(real, GetWindowsVersion(VERSION_TYPE_PERCEIVED));
}

// Set only for a 32-bit process on 64-bit Windows; an exact match, so a
// longer value does not count.
bool OSInformation::IsRunninWOW64() {
  const char* architecture = std::getenv("PROCESSOR_ARCHITEW6432");
  return architecture != nullptr && std::strcmp(architecture, "AMD64") == 0;
}

}  // namespace ReZididAzi
