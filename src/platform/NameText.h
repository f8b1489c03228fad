// What a file-system name is, as text: on POSIX names are bytes, and any
// bytes name a file; on Windows the library reaches names through the wide
// calls, so a name given as UTF-8 must be UTF-8.
#ifndef REZIDIDAZI_SRC_PLATFORM_NAMETEXT_H
#define REZIDIDAZI_SRC_PLATFORM_NAMETEXT_H

namespace ReZididAzi::platform {

#ifdef _WIN32
inline constexpr bool kNamesAreBytes = false;
#else
inline constexpr bool kNamesAreBytes = true;
#endif

}  // namespace ReZididAzi::platform

#endif
