/*
 * Names the Windows version and compares it, either as it is perceived or as it really is. Names
 * come from version texts given by readers, or from a table of known versions tried in order. The
 * caller's realNumber is shared by the real-version functions: it keeps the last real number read,
 * packed, so that a comparison still works after a later read fails. While it is 0, a failed read
 * gives a warning and the perceived version answers.
 */
#include "platform/VersionName.h"
#include "platform/WindowsVersionTests.h"

#include <ReZididAzi/Logger.h>

#include <algorithm>

namespace ReZididAzi::os {
namespace {

constexpr std::uint64_t kPartMax = 0xFFFF;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The decimal number at `at`, advancing past it; saturates at kPartMax.
std::uint64_t ReadPart(const std::string& text, std::size_t& at) {
  std::uint64_t part = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    // Clamping at every digit keeps the product small, so no length of digits can overflow: 70000
    // gives 65535.
    part = std::min(kPartMax, part * 10 + static_cast<std::uint64_t>(text[at] - '0'));
  }
  return part;
}

// The next part after a '.', or 0 when the text does not go on that way.
std::uint64_t ReadNextPart(const std::string& text, std::size_t& at) {
  // `at` stays put when this returns 0, so in "10.x.5" both later parts are 0.
  if (at + 1 >= text.size() || text[at] != '.' || !IsDigit(text[at + 1])) return 0;
  ++at;
  return ReadPart(text, at);
}

void WarnRealVersionUnreadable() {
  const Logger logger("ReZididAzi", CONFIG_FROM_FILE);
  if (!logger.IsPriorityEnabled(PRIORITY_WARN)) return;
  logger.Log(PRIORITY_WARN, __FILE__, __LINE__, "ReZididAzi::IsRealWindowsVersionOrGreater",
             "Could not read real Windows version, reverting to IsWindowsVersionOrGreater");
}

}  // namespace

std::uint64_t PackVersion(std::uint64_t major, std::uint64_t minor, std::uint64_t third,
                          std::uint64_t fourth) {
  // Each part has its own 16 bits, major highest, so comparing two numbers compares the versions
  // part by part: 6.3 is above 6.2.9200. Without the clamp a large part would spill into the one
  // above it.
  return std::min(major, kPartMax) << 48 | std::min(minor, kPartMax) << 32 |
         std::min(third, kPartMax) << 16 | std::min(fourth, kPartMax);
}

bool ParseVersionNumber(const std::string& release, std::uint64_t& number) {
  if (release.empty() || !IsDigit(release[0])) return false;
  std::size_t at = 0;
  const std::uint64_t major = ReadPart(release, at);
  const std::uint64_t minor = ReadNextPart(release, at);
  const std::uint64_t third = ReadNextPart(release, at);
  number = PackVersion(major, minor, third);
  return true;
}

std::string NameVersion(VersionReader read) {
  VersionText version;
  if (!read(version)) return kUnknownVersion;
  return version.system + " " + version.release;
}

std::string NameRealVersion(VersionReader readReal, VersionReader readPerceived,
                            std::atomic<std::uint64_t>& realNumber) {
  VersionText real;
  if (readReal(real)) {
    std::uint64_t number = 0;
    if (ParseVersionNumber(real.release, number)) realNumber.store(number);
    return real.system + " " + real.release;
  }
  // Warns only while no real number is known; the perceived name is returned either way, as
  // realNumber holds no name.
  if (realNumber.load() == 0) WarnRealVersionUnreadable();
  return NameVersion(readPerceived);
}

std::string CombineVersionNames(const std::string& real, const std::string& perceived) {
  if (real == perceived) return real;
  return real + " (perceived as " + perceived + ")";
}

namespace {

struct NamedVersion {
  unsigned int major;
  unsigned int minor;
  unsigned int servicePack;
  // Tested of the asked kind; the others are always perceived.
  bool ofAskedKind;
  const char* name;
};

// Newest first, because each test means this version or greater: 6.1 fails the first three rows
// and stops at Windows 7, while with the last row first it would be named XP.
constexpr NamedVersion kWindowsVersions[] = {
    {10, 0, 0, true, "Windows 10+"},   {6, 3, 0, true, "Windows 8.1"},
    {6, 2, 0, false, "Windows 8"},     {6, 1, 0, false, "Windows 7"},
    {6, 0, 0, false, "Windows Vista"}, {5, 1, 2, false, "Windows XP SP2"},
};

}  // namespace

bool IsRealVersionOrGreater(const WindowsVersionTests& tests, unsigned int major,
                            unsigned int minor, unsigned int third,
                            std::atomic<std::uint64_t>& realNumber) {
  std::uint64_t number = 0;
  // A failed read leaves the stored number alone, so an earlier success still answers.
  if (tests.readReal(number)) realNumber.store(number);
  const std::uint64_t known = realNumber.load();
  if (known == 0) {
    WarnRealVersionUnreadable();
    return tests.perceived(major, minor, third);
  }
  return known >= PackVersion(major, minor, third);
}

bool IsVersionOrGreater(const WindowsVersionTests& tests, bool real, unsigned int major,
                        unsigned int minor, std::atomic<std::uint64_t>& realNumber) {
  if (real) return IsRealVersionOrGreater(tests, major, minor, 0, realNumber);
  return tests.perceived(major, minor, 0);
}

std::string NameWindowsVersion(const WindowsVersionTests& tests, bool real,
                               std::atomic<std::uint64_t>& realNumber) {
  for (const NamedVersion& version : kWindowsVersions) {
    const bool passes =
        version.ofAskedKind
            ? IsVersionOrGreater(tests, real, version.major, version.minor, realNumber)
            : tests.perceived(version.major, version.minor, version.servicePack);
    if (passes) return version.name;
  }
  return kUnknownVersion;
}

}  // namespace ReZididAzi::os
