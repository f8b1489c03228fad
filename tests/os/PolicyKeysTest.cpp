// The Windows policy values, read from registry keys of the test's own.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "PolicyKeysFixture.h"
#include "platform/windows/PolicyKeys.h"

namespace {

using ReZididAzi::os::PolicyOutcome;
using ReZididAzi::os::PolicyRead;
using ReZididAzi::platform::PoliciesAllowDriverInstallation;
using ReZididAzi::platform::ReadPolicyKey;

using PolicyKeys = rztest::PolicyKeysFixture;

struct ValueCase {
  const char* name;
  DWORD type;
  std::vector<unsigned char> bytes;
  PolicyOutcome outcome;
  // Compared only when the outcome is kValue; the 1 in the failing rows is not checked.
  std::uint32_t value;
};

TEST_F(PolicyKeys, ValueReadsAsPolicyOrAsItsFailure) {
  // The value starts as 1, stored low byte first as 01 00 00 00, and the data is laid over it. The
  // bytes {0, 2} give 00 02 00 00, which is 0x200, and empty data leaves the 1. More than four
  // bytes are refused even when the type is binary.
  const ValueCase cases[] = {
      {"dword 0", REG_DWORD, {0, 0, 0, 0}, PolicyOutcome::kValue, 0},
      {"dword 2", REG_DWORD, {2, 0, 0, 0}, PolicyOutcome::kValue, 2},
      {"binary of 4", REG_BINARY, {2, 0, 0, 0}, PolicyOutcome::kValue, 2},
      // Fewer bytes replace only the low-order bytes of the initial 1.
      {"binary of 1", REG_BINARY, {0}, PolicyOutcome::kValue, 0},
      {"binary of 2 over 1", REG_BINARY, {0, 2}, PolicyOutcome::kValue, 0x200},
      {"empty binary", REG_BINARY, {}, PolicyOutcome::kValue, 1},
      {"qword", REG_QWORD, {2, 0, 0, 0, 0, 0, 0, 0}, PolicyOutcome::kValueTooLong, 1},
      {"long binary", REG_BINARY, {0, 0, 0, 0, 0}, PolicyOutcome::kValueTooLong, 1},
      {"string", REG_SZ, {'2', 0}, PolicyOutcome::kWrongType, 1},
      {"big-endian dword", REG_DWORD_BIG_ENDIAN, {0, 0, 0, 2}, PolicyOutcome::kWrongType, 1},
  };
  for (const ValueCase& c : cases) {
    // All cases share key 1: each call replaces both the type and the data left by the case
    // before.
    SetValue(1, c.type, c.bytes);
    const PolicyRead read = ReadPolicyKey(mKeys, 1);
    EXPECT_EQ(read.outcome, c.outcome) << c.name;
    if (c.outcome == PolicyOutcome::kValue) {
      EXPECT_EQ(read.value, c.value) << c.name;
    }
  }
}

// The order matters: the first two reads need the key to be absent, and CreateKey then adds it
// without a value, which changes the outcome.
TEST_F(PolicyKeys, MissingKeyAndMissingValueAreTheirOwnOutcomes) {
  EXPECT_EQ(ReadPolicyKey(mKeys, 0).outcome, PolicyOutcome::kSourceMissing);
  EXPECT_EQ(ReadPolicyKey(mKeys, 0).error, ERROR_FILE_NOT_FOUND);
  CreateKey(0);
  EXPECT_EQ(ReadPolicyKey(mKeys, 0).outcome, PolicyOutcome::kValueMissing);
}

TEST_F(PolicyKeys, NoKeysAllow) {
  EXPECT_TRUE(PoliciesAllowDriverInstallation(mKeys));
}

TEST_F(PolicyKeys, EachRefusingValueRefusesAlone) {
  for (int index = 0; index < 3; ++index) {
    // Rewrites all three values in every round, so the 2 of the round before is gone. Round 1, for
    // example, sets 0, 2, 0.
    for (int other = 0; other < 3; ++other) SetDword(other, other == index ? 2 : 0);
    EXPECT_FALSE(PoliciesAllowDriverInstallation(mKeys)) << index;
  }
}

// The 3 shows that refusal is not a matter of being 2 or more: it lies above the refusing value
// and still allows.
TEST_F(PolicyKeys, AllowingValuesAllow) {
  SetDword(0, 0);
  SetDword(1, 1);
  SetDword(2, 3);
  EXPECT_TRUE(PoliciesAllowDriverInstallation(mKeys));
}

}  // namespace
