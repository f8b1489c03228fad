// Where this library's own file lies: the anchor of every fixed path.
#ifndef REZIDIDAZI_SRC_PLATFORM_MODULEPATH_H
#define REZIDIDAZI_SRC_PLATFORM_MODULEPATH_H

#include <string>

namespace ReZididAzi::platform {

// The full path of a module's file (UTF-8), as the entry point recorded the
// module, or empty when it cannot be determined.
std::string ModuleFileName(const void* module);

// The length of a UTF-8 path as the platform's path calls count it: UTF-16
// units on Windows, bytes elsewhere.
std::size_t PathLength(const std::string& path);

}  // namespace ReZididAzi::platform

#endif
