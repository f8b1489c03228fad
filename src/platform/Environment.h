// Reading the process environment, in UTF-8 on every platform.
#ifndef REZIDIDAZI_SRC_PLATFORM_ENVIRONMENT_H
#define REZIDIDAZI_SRC_PLATFORM_ENVIRONMENT_H

#include <string>

namespace ReZididAzi::platform {

// Copies the value of the variable `name` (UTF-8, no '=') into `value`;
// false when it is not set. On Windows the environment is read in UTF-16
// (GetEnvironmentVariableW, which sees what the host program set at run
// time): the narrow form would pass through the ANSI code page.
bool ReadEnvironmentVariable(const std::string& name, std::string& value);

}  // namespace ReZididAzi::platform

#endif
