// Naming the operating-system version, as the process perceives it and as
// the kernel really is. A backend supplies the two reads; the names, the
// stored real version and the fallback with its warning are shared.
#ifndef REZIDIDAZI_SRC_PLATFORM_VERSIONNAME_H
#define REZIDIDAZI_SRC_PLATFORM_VERSIONNAME_H

#include <atomic>
#include <cstdint>
#include <string>

namespace ReZididAzi::os {

// A version as the platform names it: the system's name and its release
// text, for example "Linux" and "6.1.0-18-amd64".
struct VersionText {
  std::string system;
  std::string release;
};

// Reads one version; false when it cannot be read.
using VersionReader = bool (*)(VersionText& version);

// The text that names no version at all (with its trailing blank).
constexpr const char* kUnknownVersion = "Unknown Windows version ";

// Four 16-bit parts, the major part most significant. A part above 0xFFFF
// counts as 0xFFFF.
std::uint64_t PackVersion(std::uint64_t major, std::uint64_t minor, std::uint64_t third,
                          std::uint64_t fourth = 0);

// The number of a release text: its leading "major.minor.third", missing
// parts 0 ("6.1.0-18-amd64" -> 6, 1, 0; "6.1" -> 6, 1, 0). False when the
// text does not start with a digit.
bool ParseVersionNumber(const std::string& release, std::uint64_t& number);

// "<system> <release>", or kUnknownVersion when `read` fails.
std::string NameVersion(VersionReader read);

// The real version's name. Reads it again with `readReal` and stores its
// number whole in `realNumber` (0 until a read succeeds; a failed read
// leaves it). When the real version cannot be read, the perceived one stands
// in, with a warning as long as no read has ever succeeded.
std::string NameRealVersion(VersionReader readReal, VersionReader readPerceived,
                            std::atomic<std::uint64_t>& realNumber);

// `real`, followed by " (perceived as <perceived>)" unless the two are equal
// byte for byte.
std::string CombineVersionNames(const std::string& real, const std::string& perceived);

// Reads the real version ahead, without logging, where reading it takes the
// platform loader's lock (Windows: the kernel library's version resource,
// which is then read once per process). The logger's start calls it before
// it takes its mutex, under which the system line names the version.
void ReadRealVersionAhead();

}  // namespace ReZididAzi::os

#endif
