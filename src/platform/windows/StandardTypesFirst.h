// Included first in every source of the DLL. g++ for Windows marks the type
// information of the standard classes defined after a dllexport class in the
// same source as dllexport too, which would export a piece of the static C++
// runtime from the DLL; defining them before any class of the library keeps
// them out of its export list.
#ifndef REZIDIDAZI_SRC_PLATFORM_WINDOWS_STANDARDTYPESFIRST_H
#define REZIDIDAZI_SRC_PLATFORM_WINDOWS_STANDARDTYPESFIRST_H

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#endif
