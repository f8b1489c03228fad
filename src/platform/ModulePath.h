// Where this library's own file lies: the anchor of every fixed path.
#ifndef REZIDIDAZI_SRC_PLATFORM_MODULEPATH_H
#define REZIDIDAZI_SRC_PLATFORM_MODULEPATH_H

#include <string>

namespace ReZididAzi::platform {

// An opaque handle of the module that contains this library's code.
const void* ThisModule();

// The full path of a module's file, or empty when it cannot be determined.
std::string ModuleFileName(const void* module);

}  // namespace ReZididAzi::platform

#endif
