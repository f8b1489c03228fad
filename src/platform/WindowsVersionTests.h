// Naming a Windows version from the platform's two version tests: the
// version test that answers as the process perceives the system, and the
// product version of the system's kernel library file. A backend supplies
// the two; the order of the tests, the names, the stored real version and
// the fallback with its warning are shared.
#ifndef REZIDIDAZI_SRC_PLATFORM_WINDOWSVERSIONTESTS_H
#define REZIDIDAZI_SRC_PLATFORM_WINDOWSVERSIONTESTS_H

#include <atomic>
#include <cstdint>
#include <string>

namespace ReZididAzi::os {

struct WindowsVersionTests {
  // Whether the process perceives at least major.minor with service pack
  // `servicePack`.
  bool (*perceived)(unsigned int major, unsigned int minor, unsigned int servicePack);
  // The real version, packed as PackVersion packs it; false when it cannot
  // be read.
  bool (*readReal)(std::uint64_t& number);
};

// The real check of at least major.minor.third: reads the real version again
// and stores it whole in `realNumber` on success (a failed read leaves it).
// While `realNumber` is 0, warns on "ReZididAzi" and answers the perceived
// check of the same numbers.
bool IsRealVersionOrGreater(const WindowsVersionTests& tests, unsigned int major,
                            unsigned int minor, unsigned int third,
                            std::atomic<std::uint64_t>& realNumber);

// The check of at least major.minor: real when `real`, else perceived.
bool IsVersionOrGreater(const WindowsVersionTests& tests, bool real, unsigned int major,
                        unsigned int minor, std::atomic<std::uint64_t>& realNumber);

// The name of the first version of the table that the checks pass: 10.0 and
// 6.3 of the given kind, then 6.2, 6.1, 6.0 and 5.1 service pack 2 as
// perceived; kUnknownVersion when none passes.
std::string NameWindowsVersion(const WindowsVersionTests& tests, bool real,
                               std::atomic<std::uint64_t>& realNumber);

}  // namespace ReZididAzi::os

#endif
