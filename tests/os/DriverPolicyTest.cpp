// The Linux policy files, read from a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "platform/DriverPolicy.h"
#include "platform/posix/PolicyFiles.h"

namespace {

using ReZididAzi::os::PolicyOutcome;
using ReZididAzi::os::PolicyRead;
using ReZididAzi::os::WalkDriverPolicies;
using ReZididAzi::platform::PoliciesAllowDriverInstallation;
using ReZididAzi::platform::PolicyFiles;
using ReZididAzi::platform::ReadPolicyFile;

// Policy files laid out in a temporary folder; each starts missing.
class PolicyFilesTest : public ::testing::Test {
 protected:
  // Only builds the three paths and creates nothing, so a test that writes no file runs with all
  // of them missing. The position in the list is the policy index: 0 modules_disabled, 1
  // sig_enforce, 2 lockdown.
  PolicyFilesTest()
      : mFiles{(mDir.Path() / "modules_disabled").string(), (mDir.Path() / "sig_enforce").string(),
               (mDir.Path() / "lockdown").string()} {}

  // Replaces the whole file, byte for byte. The temporary stream closes at the end of the
  // statement, so a read on the next line sees the full content.
  void Write(int index, const std::string& content) {
    std::ofstream(mFiles[static_cast<size_t>(index)], std::ios::binary) << content;
  }
  PolicyRead ReadIndex(int index) const {
    return ReadPolicyFile(mFiles, index);
  }
  bool Allows() const {
    return PoliciesAllowDriverInstallation(mFiles);
  }

  // Must stay declared before mFiles, whose initialiser calls mDir.Path(); members are initialised
  // in declaration order.
  rztest::TempDir mDir;
  PolicyFiles mFiles;
};

struct ContentCase {
  int index;
  const char* content;
  PolicyOutcome outcome;
  std::uint32_t value;
};

TEST_F(PolicyFilesTest, ContentReadsAsPolicyValueOrWrongType) {
  const std::string tooLong(300, '0');
  // The expected value is a policy value, not the digit in the file: "1" and "Y" both read as 2,
  // the refusing value, and "0" and "N" as 0. One final newline is optional, so "1" and "1\n"
  // agree, but "1\n\n" is a wrong type. Rows of a wrong type still expect the value 1.
  const ContentCase cases[] = {
      {0, "0\n", PolicyOutcome::kValue, 0},
      {0, "1\n", PolicyOutcome::kValue, 2},
      {0, "1", PolicyOutcome::kValue, 2},
      {0, "2\n", PolicyOutcome::kWrongType, 1},
      {0, "01\n", PolicyOutcome::kWrongType, 1},
      {0, "1\n\n", PolicyOutcome::kWrongType, 1},
      {0, "", PolicyOutcome::kWrongType, 1},
      {0, tooLong.c_str(), PolicyOutcome::kWrongType, 1},
      {1, "N\n", PolicyOutcome::kValue, 0},
      {1, "Y\n", PolicyOutcome::kValue, 2},
      {1, "y\n", PolicyOutcome::kWrongType, 1},
      {1, "1\n", PolicyOutcome::kWrongType, 1},
      {2, "[none] integrity confidentiality\n", PolicyOutcome::kValue, 0},
      {2, "none [integrity] confidentiality\n", PolicyOutcome::kValue, 2},
      {2, "none integrity [confidentiality]\n", PolicyOutcome::kValue, 2},
      {2, "none integrity confidentiality\n", PolicyOutcome::kWrongType, 1},
      {2, "[bogus] none\n", PolicyOutcome::kWrongType, 1},
      {2, "[] none\n", PolicyOutcome::kWrongType, 1},
      {2, "[none\n", PolicyOutcome::kWrongType, 1},
  };
  for (const ContentCase& c : cases) {
    Write(c.index, c.content);
    const PolicyRead read = ReadIndex(c.index);
    EXPECT_EQ(read.outcome, c.outcome) << c.index << " \"" << c.content << "\"";
    EXPECT_EQ(read.value, c.value) << c.index << " \"" << c.content << "\"";
  }
}

TEST_F(PolicyFilesTest, MissingFileIsSourceMissing) {
  EXPECT_EQ(ReadIndex(0).outcome, PolicyOutcome::kSourceMissing);
}

// Tests run as root, where mode 000 does not stop reading: a folder in
// place of the file opens but fails to read, and a path through a regular
// file fails to open. Both are real failures with an errno.
TEST_F(PolicyFilesTest, UnreadableFileIsSourceUnopenableWithErrno) {
  ASSERT_EQ(mkdir(mFiles[0].c_str(), 0700), 0);
  const PolicyRead folder = ReadIndex(0);
  EXPECT_EQ(folder.outcome, PolicyOutcome::kSourceUnopenable);
  EXPECT_EQ(folder.error, EISDIR);

  // Index 2 has to be a regular file here: the next path uses it as if it were a folder, which is
  // what makes opening fail with ENOTDIR.
  Write(2, "[none]\n");
  mFiles[1] = mFiles[2] + "/sig_enforce";
  const PolicyRead throughFile = ReadIndex(1);
  EXPECT_EQ(throughFile.outcome, PolicyOutcome::kSourceUnopenable);
  EXPECT_EQ(throughFile.error, ENOTDIR);
}

TEST_F(PolicyFilesTest, NoFilesAllow) {
  EXPECT_TRUE(Allows());
}

// A file that cannot be read counts as allowing, unlike one that reads but does not parse, which
// refuses (see UnparsableFileRefuses).
TEST_F(PolicyFilesTest, UnreadableFilesAllow) {
  for (const std::string& file : mFiles) ASSERT_EQ(mkdir(file.c_str(), 0700), 0);
  EXPECT_TRUE(Allows());
}

TEST_F(PolicyFilesTest, AllowingValuesAllow) {
  Write(0, "0\n");
  Write(1, "N\n");
  Write(2, "[none] integrity confidentiality\n");
  EXPECT_TRUE(Allows());
}

TEST_F(PolicyFilesTest, UnparsableFileRefuses) {
  Write(1, "maybe\n");
  EXPECT_FALSE(Allows());
}

TEST_F(PolicyFilesTest, EachRefusingFileRefusesAlone) {
  const char* const refusing[] = {"1\n", "Y\n", "none [integrity] confidentiality\n"};
  for (int index = 0; index < 3; ++index) {
    // Clears the previous round's file. Otherwise the "1\n" left at index 0 would refuse in every
    // later round, and the test would pass without indexes 1 and 2 being tried. Removing a missing
    // file just fails, and the result is ignored.
    for (const std::string& file : mFiles) std::remove(file.c_str());
    Write(index, refusing[index]);
    EXPECT_FALSE(Allows()) << index;
  }
}

TEST_F(PolicyFilesTest, RefusalAtIndexOneLeavesIndexTwoUnread) {
  Write(0, "0\n");
  Write(1, "Y\n");
  Write(2, "[none]\n");
  std::vector<int> examined;
  // Calls the walk directly so that the reader can note each index it is asked for.
  EXPECT_FALSE(WalkDriverPolicies([&](int index) {
    examined.push_back(index);
    return ReadPolicyFile(mFiles, index);
  }));
  EXPECT_EQ(examined, (std::vector<int>{0, 1}));
}

}  // namespace
