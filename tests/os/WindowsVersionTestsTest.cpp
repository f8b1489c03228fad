// Windows version names and checks, driven through a fake version test and
// a fake kernel file version.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/VersionName.h"
#include "platform/WindowsVersionTests.h"

namespace {

using ReZididAzi::os::IsVersionOrGreater;
using ReZididAzi::os::NameWindowsVersion;
using ReZididAzi::os::PackVersion;
using ReZididAzi::os::WindowsVersionTests;

// The perceived system, as major, minor and service pack; the real number
// (0: the file cannot be read); and how often the file was read.
std::uint64_t gPerceived = 0;
std::uint64_t gReal = 0;
int gRealReads = 0;

bool Perceived(unsigned int major, unsigned int minor, unsigned int servicePack) {
  return gPerceived >= PackVersion(major, minor, servicePack);
}

bool ReadReal(std::uint64_t& number) {
  ++gRealReads;
  if (gReal == 0) return false;
  number = gReal;
  return true;
}

constexpr WindowsVersionTests kFakeTests{Perceived, ReadReal};

struct NameCase {
  std::uint64_t perceived;
  std::uint64_t real;
  const char* perceivedName;
  const char* realName;
};

TEST(WindowsVersionName, FirstPassingRowNamesTheVersion) {
  const NameCase cases[] = {
      {PackVersion(10, 0, 0), PackVersion(10, 0, 19045), "Windows 10+", "Windows 10+"},
      // Without a manifest that declares Windows 10, the test answers 8.
      {PackVersion(6, 2, 0), PackVersion(10, 0, 19045), "Windows 8", "Windows 10+"},
      {PackVersion(6, 3, 0), PackVersion(6, 3, 9600), "Windows 8.1", "Windows 8.1"},
      {PackVersion(6, 1, 1), PackVersion(6, 1, 7601), "Windows 7", "Windows 7"},
      {PackVersion(6, 0, 2), PackVersion(6, 0, 6002), "Windows Vista", "Windows Vista"},
      {PackVersion(5, 1, 3), PackVersion(5, 1, 2600), "Windows XP SP2", "Windows XP SP2"},
      // XP without service pack 2, by both tests.
      {PackVersion(5, 1, 1), PackVersion(5, 1, 2600), "Unknown Windows version ",
       "Unknown Windows version "},
  };
  for (const NameCase& c : cases) {
    gPerceived = c.perceived;
    gReal = c.real;
    std::atomic<std::uint64_t> realNumber{0};
    EXPECT_EQ(NameWindowsVersion(kFakeTests, false, realNumber), c.perceivedName) << c.realName;
    EXPECT_EQ(NameWindowsVersion(kFakeTests, true, realNumber), c.realName) << c.perceivedName;
  }
}

TEST(WindowsVersionName, UnreadableRealFallsBackToPerceivedChecks) {
  gPerceived = PackVersion(6, 2, 0);
  gReal = 0;
  std::atomic<std::uint64_t> realNumber{0};
  EXPECT_EQ(NameWindowsVersion(kFakeTests, true, realNumber), "Windows 8");
  EXPECT_EQ(realNumber.load(), 0u);
}

TEST(WindowsVersionName, EveryRealCheckReadsAgainAndAFailureKeepsTheLastNumber) {
  gPerceived = PackVersion(6, 2, 0);
  gReal = PackVersion(10, 0, 19045);
  std::atomic<std::uint64_t> realNumber{0};
  gRealReads = 0;
  EXPECT_TRUE(IsVersionOrGreater(kFakeTests, true, 10, 0, realNumber));
  EXPECT_TRUE(IsVersionOrGreater(kFakeTests, true, 6, 3, realNumber));
  EXPECT_EQ(gRealReads, 2);
  EXPECT_EQ(realNumber.load(), PackVersion(10, 0, 19045));
  gReal = 0;
  EXPECT_TRUE(IsVersionOrGreater(kFakeTests, true, 10, 0, realNumber));
  EXPECT_FALSE(IsVersionOrGreater(kFakeTests, false, 10, 0, realNumber));
}

}  // namespace
