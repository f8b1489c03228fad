// The driver-policy walk: its decisions for every outcome of a read.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/DriverPolicy.h"

namespace {

using ReZididAzi::os::PolicyOutcome;
using ReZididAzi::os::PolicyRead;
using ReZididAzi::os::WalkDriverPolicies;

// The defaults describe a read that found no value: value 1 and no error. Rows for failed reads
// rely on them and name only the outcome.
PolicyRead Read(PolicyOutcome outcome, std::uint32_t value = 1, int error = 0) {
  PolicyRead read;
  read.outcome = outcome;
  read.value = value;
  read.error = error;
  return read;
}

struct WalkCase {
  const char* name;
  PolicyRead atIndexOne;
  bool allows;
};

// Index 0 and 2 allow; index 1 decides whether the walk goes on to index 2.
TEST(DriverPolicyWalk, EachOutcomeAtIndexOneDecidesAndStopsOrGoesOn) {
  // Among values only 2 refuses; 3 allows, so this is no "2 or more" threshold. A source that
  // cannot be opened allows, while a read that fails after opening refuses.
  const WalkCase cases[] = {
      {"value 0", Read(PolicyOutcome::kValue, 0), true},
      {"value 1", Read(PolicyOutcome::kValue, 1), true},
      {"value 3", Read(PolicyOutcome::kValue, 3), true},
      {"value 2", Read(PolicyOutcome::kValue, 2), false},
      {"source missing", Read(PolicyOutcome::kSourceMissing), true},
      {"source unopenable", Read(PolicyOutcome::kSourceUnopenable, 1, EACCES), true},
      {"value missing", Read(PolicyOutcome::kValueMissing), true},
      {"value too long", Read(PolicyOutcome::kValueTooLong), false},
      {"read failed", Read(PolicyOutcome::kReadFailed, 1, 5), false},
      {"wrong type", Read(PolicyOutcome::kWrongType), false},
  };
  for (const WalkCase& c : cases) {
    std::vector<int> examined;
    const bool allows = WalkDriverPolicies([&](int index) {
      examined.push_back(index);
      // The other indexes always read as 0, which allows, so the verdict rests on the row alone.
      return index == 1 ? c.atIndexOne : Read(PolicyOutcome::kValue, 0);
    });
    EXPECT_EQ(allows, c.allows) << c.name;
    // The visited indexes are checked as well as the verdict: an allowing row must go on to index
    // 2, a refusing one must end at index 1.
    const std::vector<int> expected = c.allows ? std::vector<int>{0, 1, 2} : std::vector<int>{0, 1};
    EXPECT_EQ(examined, expected) << c.name;
  }
}

TEST(DriverPolicyWalk, RefusalAtIndexZeroExaminesNothingElse) {
  std::vector<int> examined;
  EXPECT_FALSE(WalkDriverPolicies([&](int index) {
    examined.push_back(index);
    // Every index would refuse, so the verdict alone could not show where the walk stopped; the
    // recorded indexes do.
    return Read(PolicyOutcome::kValue, 2);
  }));
  EXPECT_EQ(examined, std::vector<int>{0});
}

}  // namespace
