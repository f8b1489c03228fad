// The short form of the storm of killed holders (scripts/storm.sh runs the
// long one): contenders that survive always take the named object again,
// nothing is torn or above its maximum, and nothing is left behind.
#include <gtest/gtest.h>

#include <string>

#include "ChildProcess.h"

namespace {

constexpr int kCycles = 100;

class NamedStorm : public ::testing::TestWithParam<const char*> {};

TEST_P(NamedStorm, SurvivorsAlwaysTakeItAgain) {
  rztest::ChildProcess storm(RZ_NAMED_STORM);
  storm.Arg(GetParam()).Arg(std::to_string(kCycles));
  const rztest::ChildResult result = storm.Run();
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("cycles=" + std::to_string(kCycles)), std::string::npos) << result.out;
  for (const char* clean :
       {" torn=0 ", " failures=0 ", " units-above-maximum=0 ", " stuck=0 ", " leftovers=0 "}) {
    EXPECT_NE(result.out.find(clean), std::string::npos) << clean << result.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, NamedStorm, ::testing::Values("mutex", "semaphore"));

// Releasers of a named semaphore killed at random, also between handing a
// unit to a waiter and waking it: every waiter that waits without limit
// still takes the units it is given.
TEST(NamedReleaserStorm, WaitersOutliveKilledReleasers) {
  rztest::ChildProcess storm(RZ_NAMED_STORM);
  storm.Arg("releasers").Arg("4000");
  const rztest::ChildResult result = storm.Run();
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(result.out.find(" asleep=0\n"), std::string::npos) << result.out;
}

}  // namespace
