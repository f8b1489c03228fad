// The names of the files that the library finds beside itself, and the
// separator that joins them to its folder, as each platform spells them.
#ifndef REZIDIDAZI_SRC_PLATFORM_LIBRARYFILES_H
#define REZIDIDAZI_SRC_PLATFORM_LIBRARYFILES_H

#include <cstddef>

namespace ReZididAzi::platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
// Either separator makes a path of a name.
inline constexpr const char kPathSeparators[] = "\\/";
// The fixed place of log4cxx below the library folder.
inline constexpr const char kLog4cxxSubpath[] = "\\log4cxx\\x64\\Release\\log4cxx.dll";
// The binding module beside the library.
inline constexpr const char kBindingFileName[] = "ReZididAziLog4cxx.dll";
// The longest module path in UTF-16 units, terminating NUL included, as the
// wide calls count it.
inline constexpr std::size_t kPathCapacity = 260;
// Room for such a path in UTF-8: at most three bytes a unit.
inline constexpr std::size_t kPathBufferSize = 3 * kPathCapacity;
#else
inline constexpr char kPathSeparator = '/';
inline constexpr const char kPathSeparators[] = "/";
inline constexpr const char kLog4cxxSubpath[] = "/log4cxx/x64/Release/liblog4cxx.so";
inline constexpr const char kBindingFileName[] = "libReZididAziLog4cxx.so";
inline constexpr std::size_t kPathCapacity = 4096;
inline constexpr std::size_t kPathBufferSize = kPathCapacity;
#endif

// Appended as it stands on every platform, forward slashes included.
inline constexpr const char kDefaultConfigurationSubpath[] = "/log4cxx/default.logcfg";

}  // namespace ReZididAzi::platform

#endif
