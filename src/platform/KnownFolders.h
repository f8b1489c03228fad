// The user's and the system's known folders, by their CSIDL numbers.
#ifndef REZIDIDAZI_SRC_PLATFORM_KNOWNFOLDERS_H
#define REZIDIDAZI_SRC_PLATFORM_KNOWNFOLDERS_H

#include <string>

namespace ReZididAzi::platform {

inline constexpr int kCsidlDesktop = 0x00;
inline constexpr int kCsidlPersonal = 0x05;
inline constexpr int kCsidlMyMusic = 0x0D;
inline constexpr int kCsidlMyVideo = 0x0E;
inline constexpr int kCsidlDesktopDirectory = 0x10;
inline constexpr int kCsidlTemplates = 0x15;
inline constexpr int kCsidlAppData = 0x1A;
inline constexpr int kCsidlLocalAppData = 0x1C;
inline constexpr int kCsidlCommonAppData = 0x23;
inline constexpr int kCsidlMyPictures = 0x27;
inline constexpr int kCsidlProfile = 0x28;
// Added to a number: create the folder (and its parents) when it is missing.
inline constexpr int kCsidlFlagCreate = 0x8000;
// Every bit a number may carry as a flag; none of them names a folder.
inline constexpr int kCsidlFlagMask = 0xFF00;

// Stores the folder of `csidl` (without a trailing separator) in `folder`.
// False, leaving `folder` alone, for a number that names no known folder or
// when the folder cannot be determined (no home folder) or, with
// kCsidlFlagCreate, cannot be created.
bool GetKnownFolder(int csidl, std::string& folder);

}  // namespace ReZididAzi::platform

#endif
