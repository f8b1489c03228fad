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
// The longest module path, terminating NUL included.
inline constexpr std::size_t kPathCapacity = 260;
#else
inline constexpr char kPathSeparator = '/';
inline constexpr const char kPathSeparators[] = "/";
inline constexpr const char kLog4cxxSubpath[] = "/log4cxx/x64/Release/liblog4cxx.so";
inline constexpr const char kBindingFileName[] = "libReZididAziLog4cxx.so";
inline constexpr std::size_t kPathCapacity = 4096;
#endif

// Appended as it stands on every platform, forward slashes included.
inline constexpr const char kDefaultConfigurationSubpath[] = "/log4cxx/default.logcfg";

}  // namespace ReZididAzi::platform

#endif
