// The records of the driver-policy walk over registry keys, as a sink
// receives them with logging on (through the log4cxx test double).
#include <ReZididAzi/Logger.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ExpectRecords.h"
#include "PolicyKeysFixture.h"
#include "RecordingSink.h"

namespace {

using ReZididAzi::PRIORITY_ERROR;
using ReZididAzi::PRIORITY_INFO;
using ReZididAzi::PriorityLevel;

// The first logger of the process applies the installer configuration.
class InstallerLog : public ::testing::Environment {
 public:
  // gtest runs this before the first test, so the logger exists before any walk in this file
  // writes a record.
  void SetUp() override {
    mFirst = std::make_unique<ReZididAzi::Logger>("x", ReZididAzi::CONFIG_INSTALLER_LOG);
  }
  void TearDown() override {
    mFirst.reset();
  }

 private:
  // Held as a member so that the logger outlives SetUp and lasts until TearDown, after the last
  // test.
  std::unique_ptr<ReZididAzi::Logger> mFirst;
};

// gtest takes ownership of the environment and deletes it, so the bare new needs no matching
// delete. The variable exists only to run the registration during static initialization, before
// the tests start.
const auto* const kInstallerLog = ::testing::AddGlobalTestEnvironment(new InstallerLog);

using rztest::Expected;

// This names the OSInformation function although Walk calls the platform function directly, so it
// must not be changed to match the call.
constexpr const char* kPolicyFunction =
    "ReZididAzi::OSInformation::IsPoliciesAllowDriverInstallation";

class PolicyLog : public rztest::PolicyKeysFixture {
 protected:
  bool Walk() {
    return ReZididAzi::platform::PoliciesAllowDriverInstallation(mKeys);
  }
  void ExpectRecords(const std::vector<Expected>& expected) const {
    rztest::ExpectRecords(mSink, kPolicyFunction, expected);
  }

  rztest::RecordingSink mSink;
};

// A missing key counts as the value 1, which allows. Each index therefore gives two records, and
// the closing line makes seven.
TEST_F(PolicyLog, NoKeysLogEachIndexThenAllow) {
  EXPECT_TRUE(Walk());
  ExpectRecords({{PRIORITY_INFO, "Policies not found at 0. Use lValue = 1"},
                 {PRIORITY_INFO, "Driver Signing policy for 0 is 1"},
                 {PRIORITY_INFO, "Policies not found at 1. Use lValue = 1"},
                 {PRIORITY_INFO, "Driver Signing policy for 1 is 1"},
                 {PRIORITY_INFO, "Policies not found at 2. Use lValue = 1"},
                 {PRIORITY_INFO, "Driver Signing policy for 2 is 1"},
                 {PRIORITY_INFO, "Allow driver installation"}});
}

// Key 0 exists but holds no value: the "not found" line is absent, yet the policy line still
// reports the initial 1.
TEST_F(PolicyLog, KeyWithoutValueGivesOnlyThePolicyLine) {
  CreateKey(0);
  SetDword(1, 0);
  SetDword(2, 1);
  EXPECT_TRUE(Walk());
  ExpectRecords({{PRIORITY_INFO, "Driver Signing policy for 0 is 1"},
                 {PRIORITY_INFO, "Driver Signing policy for 1 is 0"},
                 {PRIORITY_INFO, "Driver Signing policy for 2 is 1"},
                 {PRIORITY_INFO, "Allow driver installation"}});
}

// The refusing 2 at index 1 gives the error in place of a policy line. Index 2 holds an allowing 0
// but leaves no record, because the walk has already ended.
TEST_F(PolicyLog, MachineValueTwoStopsBeforeIndexTwo) {
  SetDword(0, 0);
  SetDword(1, 2);
  SetDword(2, 0);
  EXPECT_FALSE(Walk());
  ExpectRecords({{PRIORITY_INFO, "Driver Signing policy for 0 is 0"},
                 {PRIORITY_ERROR,
                  "Driver Signing Policies doesn't allow the installation of unsigned drivers"}});
}

TEST_F(PolicyLog, WrongTypeAndLongValueRefuse) {
  SetValue(0, REG_SZ, {'0', 0});
  EXPECT_FALSE(Walk());
  ExpectRecords({{PRIORITY_ERROR, "The registry key is not the proper type!!!"}});
  // Drops the record of the first walk, so that the empty list below speaks for the second walk
  // alone: a value of eight bytes refuses without logging anything.
  mSink.Clear();
  SetValue(0, REG_QWORD, {0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_FALSE(Walk());
  ExpectRecords({});
}

}  // namespace
