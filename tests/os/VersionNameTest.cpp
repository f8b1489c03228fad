// Version numbers and names, driven through fake reads.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/VersionName.h"

namespace {

using ReZididAzi::os::CombineVersionNames;
using ReZididAzi::os::kUnknownVersion;
using ReZididAzi::os::NameRealVersion;
using ReZididAzi::os::NameVersion;
using ReZididAzi::os::PackVersion;
using ReZididAzi::os::ParseVersionNumber;
using ReZididAzi::os::VersionText;

struct ParseCase {
  const char* release;
  bool parses;
  // Compared only when parses is true.
  std::uint64_t number;
};

TEST(VersionNumber, ParsesLeadingMajorMinorThird) {
  // Reading stops at the first part that is not a number, and the parts not reached are 0: "6.x.3"
  // gives 6.0.0, so the 3 is not picked up. A fourth part is ignored, a part too large is held at
  // 0xFFFF, and the text must begin with a digit.
  const ParseCase cases[] = {
      {"6.1.0-18-amd64", true, PackVersion(6, 1, 0)},
      {"6.18.44-fc-v5701", true, PackVersion(6, 18, 44)},
      {"2.6.78-fc-v5701", true, PackVersion(2, 6, 78)},
      {"5.15.0.1043", true, PackVersion(5, 15, 0)},
      {"4.19+", true, PackVersion(4, 19, 0)},
      {"6", true, PackVersion(6, 0, 0)},
      {"6.", true, PackVersion(6, 0, 0)},
      {"6.x.3", true, PackVersion(6, 0, 0)},
      {"70000.1.2", true, PackVersion(0xFFFF, 1, 2)},
      {"99999999999999999999999.1", true, PackVersion(0xFFFF, 1, 0)},
      {"", false, 0},
      {"Linux", false, 0},
      {"-6.1", false, 0},
      {" 6.1", false, 0},
  };
  for (const ParseCase& c : cases) {
    // Starts at a number that no case expects, so a parse that reports success without storing
    // anything fails the comparison.
    std::uint64_t number = 0x1234;
    EXPECT_EQ(ParseVersionNumber(c.release, number), c.parses) << c.release;
    if (c.parses) {
      EXPECT_EQ(number, c.number) << c.release;
    }
  }
}

// Parts above 16 bits are capped, not cut: 0x10000 becomes 0xFFFF, where cutting would leave 0.
// Without the cap a large part would spill into its neighbour and break the ordering.
TEST(VersionNumber, PacksFourSixteenBitPartsMajorFirst) {
  EXPECT_EQ(PackVersion(6, 1, 0), 0x0006000100000000u);
  EXPECT_EQ(PackVersion(0x10000, 0x1FFFF, 2, 3), 0xFFFFFFFF00020003u);
  // The major part outweighs everything below it.
  EXPECT_GT(PackVersion(6, 0, 0), PackVersion(5, 0xFFFF, 0xFFFF, 0xFFFF));
}

TEST(VersionNames, CombinedNameAddsPerceivedOnlyWhenTheyDiffer) {
  EXPECT_EQ(CombineVersionNames("Linux 6.1.0", "Linux 6.1.0"), "Linux 6.1.0");
  EXPECT_EQ(CombineVersionNames("Linux 6.1.0", "Linux 2.6.61"),
            "Linux 6.1.0 (perceived as Linux 2.6.61)");
  // Byte for byte: a difference in case is a difference.
  EXPECT_EQ(CombineVersionNames("Linux 6.1", "linux 6.1"), "Linux 6.1 (perceived as linux 6.1)");
}

// Fake reads: each answers with the text set here, or fails when it is empty.
VersionText gReal;
// The fakes are plain functions without a context argument, so what they answer has to live in
// globals.
VersionText gPerceived;

// A failing read leaves `into` untouched.
bool ReadFake(const VersionText& from, VersionText& into) {
  if (from.release.empty()) return false;
  into = from;
  return true;
}
bool ReadReal(VersionText& version) {
  return ReadFake(gReal, version);
}
bool ReadPerceived(VersionText& version) {
  return ReadFake(gPerceived, version);
}

class RealVersionName : public ::testing::Test {
 protected:
  // Tests change these globals, so both are set again before each one; otherwise a cleared release
  // would carry over into the next test.
  void SetUp() override {
    gReal = {"Linux", "6.1.0-18-amd64"};
    gPerceived = {"Linux", "2.6.61-18-amd64"};
  }
  std::string Name() {
    return NameRealVersion(ReadReal, ReadPerceived, mRealNumber);
  }

  // gtest builds a new fixture for each test, so a 0 here at the end means that no call stored a
  // number.
  std::atomic<std::uint64_t> mRealNumber{0};
};

TEST_F(RealVersionName, ReadSucceedsNamesTheRealAndStoresItsNumber) {
  EXPECT_EQ(Name(), "Linux 6.1.0-18-amd64");
  EXPECT_EQ(mRealNumber.load(), PackVersion(6, 1, 0));
}

TEST_F(RealVersionName, EveryCallReadsAgain) {
  EXPECT_EQ(Name(), "Linux 6.1.0-18-amd64");
  // Changes the source between two calls: a name or number remembered from the first call would
  // show up below.
  gReal.release = "6.2.1";
  EXPECT_EQ(Name(), "Linux 6.2.1");
  EXPECT_EQ(mRealNumber.load(), PackVersion(6, 2, 1));
}

// Only the name falls back. The perceived 2.6.61 is not stored as the real number, which stays 0.
TEST_F(RealVersionName, UnreadableRealFallsBackToPerceived) {
  gReal.release.clear();
  EXPECT_EQ(Name(), "Linux 2.6.61-18-amd64");
  EXPECT_EQ(mRealNumber.load(), 0u);
}

TEST_F(RealVersionName, FailedReadKeepsTheNumberOfTheLastSuccess) {
  // Called for its side effect: it stores 6.1.0, which the failing read below must not overwrite.
  Name();
  gReal.release.clear();
  EXPECT_EQ(Name(), "Linux 2.6.61-18-amd64");
  EXPECT_EQ(mRealNumber.load(), PackVersion(6, 1, 0));
}

// The read itself succeeds here and only the parsing fails, so the name keeps the real text and
// does not fall back to the perceived one.
TEST_F(RealVersionName, ReleaseWithoutNumberIsNamedButNotStored) {
  gReal.release = "custom";
  EXPECT_EQ(Name(), "Linux custom");
  EXPECT_EQ(mRealNumber.load(), 0u);
}

TEST_F(RealVersionName, NothingReadableNamesNoVersion) {
  gReal.release.clear();
  gPerceived.release.clear();
  EXPECT_EQ(Name(), kUnknownVersion);
  // The trailing space is part of the name.
  EXPECT_EQ(NameVersion(ReadPerceived), "Unknown Windows version ");
}

}  // namespace
