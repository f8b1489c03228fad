// The records that the OS queries write on "ReZididAzi": texts, levels,
// function names and order, as a sink receives them with logging on.
#include <ReZididAzi/Logger.h>
#include <ReZididAzi/OSInformation.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ExpectRecords.h"
#include "RecordingSink.h"
#include "platform/DriverPolicy.h"
#include "platform/VersionName.h"
#include "platform/posix/PolicyFiles.h"

namespace {

using ReZididAzi::PRIORITY_ERROR;
using ReZididAzi::PRIORITY_INFO;
using ReZididAzi::PRIORITY_WARN;
using ReZididAzi::PriorityLevel;
using ReZididAzi::os::PolicyOutcome;
using ReZididAzi::os::PolicyRead;
using ReZididAzi::platform::PolicyFiles;

// The walk logs under this name even when a test calls WalkDriverPolicies directly, so all the
// policy tests compare with it.
constexpr const char* kPolicyFunction =
    "ReZididAzi::OSInformation::IsPoliciesAllowDriverInstallation";

// Switches logging on the way a user does: the first logger of the process
// applies the installer configuration, whose log goes below a temporary
// XDG_CONFIG_HOME.
class InstallerLog : public ::testing::Environment {
 public:
  void SetUp() override {
    // Has to precede the logger below, whose construction applies the configuration; set later,
    // the variable would not redirect the log to the temporary folder.
    setenv("XDG_CONFIG_HOME", mConfigHome.Path().c_str(), 1);
    mFirst = std::make_unique<ReZididAzi::Logger>("x", ReZididAzi::CONFIG_INSTALLER_LOG);
  }
  void TearDown() override {
    // Releases the logger while mConfigHome still exists; the folder goes only when the
    // environment itself is destroyed.
    mFirst.reset();
  }

 private:
  rztest::TempDir mConfigHome;
  std::unique_ptr<ReZididAzi::Logger> mFirst;
};

// Runs during static initialisation, so the environment is registered before the tests start.
// GoogleTest takes ownership of the object, so nothing here may delete it.
const auto* const kInstallerLog = ::testing::AddGlobalTestEnvironment(new InstallerLog);

using rztest::Expected;
using rztest::ExpectRecords;

class PolicyLog : public ::testing::Test {
 protected:
  PolicyLog()
      : mFiles{(mDir.Path() / "modules_disabled").string(), (mDir.Path() / "sig_enforce").string(),
               (mDir.Path() / "lockdown").string()} {}

  void Write(int index, const std::string& content) {
    std::ofstream(mFiles[static_cast<size_t>(index)], std::ios::binary) << content;
  }
  bool Walk() {
    return ReZididAzi::platform::PoliciesAllowDriverInstallation(mFiles);
  }

  rztest::TempDir mDir;
  PolicyFiles mFiles;
  // One sink per test, created before the walk runs. ExpectRecords compares the full list of
  // library records, so leftovers from another test would break the count.
  rztest::RecordingSink mSink;
};

TEST_F(PolicyLog, NoFilesLogEachIndexThenAllow) {
  EXPECT_TRUE(Walk());
  // A missing file gives two records: the notice that 1 is used instead, then the value line with
  // that 1. The closing record appears once, after the last index.
  ExpectRecords(mSink, kPolicyFunction,
                {{PRIORITY_INFO, "Policies not found at 0. Use lValue = 1"},
                 {PRIORITY_INFO, "Driver Signing policy for 0 is 1"},
                 {PRIORITY_INFO, "Policies not found at 1. Use lValue = 1"},
                 {PRIORITY_INFO, "Driver Signing policy for 1 is 1"},
                 {PRIORITY_INFO, "Policies not found at 2. Use lValue = 1"},
                 {PRIORITY_INFO, "Driver Signing policy for 2 is 1"},
                 {PRIORITY_INFO, "Allow driver installation"}});
}

TEST_F(PolicyLog, UnreadableFileLogsErrnoAndGoesOn) {
  // A folder in the file's place opens but cannot be read, so the message carries EISDIR. The walk
  // then uses 1 for that index and continues.
  ASSERT_EQ(mkdir(mFiles[1].c_str(), 0700), 0);
  Write(0, "0\n");
  Write(2, "[none] integrity\n");
  EXPECT_TRUE(Walk());
  ExpectRecords(
      mSink, kPolicyFunction,
      {{PRIORITY_INFO, "Driver Signing policy for 0 is 0"},
       {PRIORITY_INFO, "The registry key cannot be opened for 1. Use lValue = 1. Error = " +
                           std::to_string(EISDIR)},
       {PRIORITY_INFO, "Driver Signing policy for 1 is 1"},
       {PRIORITY_INFO, "Driver Signing policy for 2 is 0"},
       {PRIORITY_INFO, "Allow driver installation"}});
}

TEST_F(PolicyLog, UnparsableFileLogsWrongTypeAndStops) {
  Write(0, "maybe\n");
  EXPECT_FALSE(Walk());
  // The error stands alone: no value line for index 0, nothing for later indexes and no closing
  // record.
  ExpectRecords(mSink, kPolicyFunction,
                {{PRIORITY_ERROR, "The registry key is not the proper type!!!"}});
}

TEST_F(PolicyLog, RefusalAtIndexOneStopsBeforeIndexTwo) {
  Write(0, "0\n");
  Write(1, "Y\n");
  EXPECT_FALSE(Walk());
  // The refusing value 2 is not logged as a value line; the error takes its place. Index 0 still
  // logs its 0 beforehand.
  ExpectRecords(mSink, kPolicyFunction,
                {{PRIORITY_INFO, "Driver Signing policy for 0 is 0"},
                 {PRIORITY_ERROR,
                  "Driver Signing Policies doesn't allow the installation of unsigned drivers"}});
}

TEST_F(PolicyLog, AllowingFilesLogTheirValues) {
  Write(0, "0\n");
  Write(1, "N\n");
  Write(2, "[none] integrity confidentiality\n");
  EXPECT_TRUE(Walk());
  ExpectRecords(mSink, kPolicyFunction,
                {{PRIORITY_INFO, "Driver Signing policy for 0 is 0"},
                 {PRIORITY_INFO, "Driver Signing policy for 1 is 0"},
                 {PRIORITY_INFO, "Driver Signing policy for 2 is 0"},
                 {PRIORITY_INFO, "Allow driver installation"}});
}

PolicyRead Outcome(PolicyOutcome outcome, int error = 0) {
  PolicyRead read;
  read.outcome = outcome;
  read.error = error;
  return read;
}

TEST(PolicyWalkLog, OutcomesBeyondFilesLogAsTheirRegistryCounterparts) {
  rztest::RecordingSink sink;
  // Index 0 has its source but no value, so only the value line with the default 1 is written,
  // without a "not found" notice. Index 1 then fails with 5, which shows up in the error text and
  // ends the walk.
  EXPECT_FALSE(ReZididAzi::os::WalkDriverPolicies([](int index) {
    return index == 0 ? Outcome(PolicyOutcome::kValueMissing)
                      : Outcome(PolicyOutcome::kReadFailed, 5);
  }));
  ExpectRecords(sink, kPolicyFunction,
                {{PRIORITY_INFO, "Driver Signing policy for 0 is 1"},
                 {PRIORITY_ERROR, "Fail the registry access with error 5"}});
  // Without this, the records of the first walk would still be in the sink and the empty list
  // expected below would not match.
  sink.Clear();
  EXPECT_FALSE(ReZididAzi::os::WalkDriverPolicies(
      [](int) { return Outcome(PolicyOutcome::kValueTooLong); }));
  // A value that is too long refuses without writing any record, so the false result is the
  // caller's only sign of it.
  ExpectRecords(sink, kPolicyFunction, {});
}

TEST(PolicyWalkLog, SystemQueryEndsAsItDecides) {
  rztest::RecordingSink sink;
  // Reads the policies of the machine running the test, so the answer is not known in advance. The
  // test only ties the last record to it: INFO exactly when installation is allowed.
  const bool allows = ReZididAzi::OSInformation::IsPoliciesAllowDriverInstallation();
  const std::vector<rztest::LogRecord> records = sink.Records();
  ASSERT_FALSE(records.empty());
  for (const rztest::LogRecord& record : records) EXPECT_EQ(record.function, kPolicyFunction);
  EXPECT_EQ(records.back().level == PRIORITY_INFO, allows);
  if (allows) {
    EXPECT_EQ(records.back().message, "Allow driver installation");
  }
}

bool ReadNothing(ReZididAzi::os::VersionText&) {
  return false;
}
bool ReadSomething(ReZididAzi::os::VersionText& version) {
  version = {"Linux", "6.1.0-18-amd64"};
  return true;
}

TEST(VersionLog, UnreadableRealVersionWarnsUntilAReadSucceeds) {
  const std::vector<Expected> warning = {
      {PRIORITY_WARN,
       "Could not read real Windows version, reverting to IsWindowsVersionOrGreater"}};
  // Shared by the three calls below, which therefore depend on their order: it starts at 0, and
  // what the second call leaves in it decides how the third behaves.
  std::atomic<std::uint64_t> real{0};
  rztest::RecordingSink sink;
  // The real reader fails while the second reader succeeds; the warning is still due, as nothing
  // has been stored yet.
  ReZididAzi::os::NameRealVersion(ReadNothing, ReadSomething, real);
  ExpectRecords(sink, "ReZididAzi::IsRealWindowsVersionOrGreater", warning);

  sink.Clear();
  ReZididAzi::os::NameRealVersion(ReadSomething, ReadSomething, real);
  ExpectRecords(sink, "ReZididAzi::IsRealWindowsVersionOrGreater", {});

  sink.Clear();
  // The same failing reader as in the first call, but now silent: the earlier successful read is
  // remembered in real.
  ReZididAzi::os::NameRealVersion(ReadNothing, ReadSomething, real);
  ExpectRecords(sink, "ReZididAzi::IsRealWindowsVersionOrGreater", {});
}

TEST(VersionLog, ReadableVersionsLogNothing) {
  rztest::RecordingSink sink;
  ReZididAzi::OSInformation::GetWindowsVersion();
  // The empty function name is never compared, because with no records expected the loop in
  // ExpectRecords has nothing to visit.
  ExpectRecords(sink, "", {});
}

}  // namespace
