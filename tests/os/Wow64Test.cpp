// IsRunninWOW64: exactly "AMD64" in PROCESSOR_ARCHITEW6432 counts.
#include <ReZididAzi/OSInformation.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "ChildProcess.h"

namespace {

using ReZididAzi::OSInformation;

// Restores PROCESSOR_ARCHITEW6432 as it was.
class Wow64 : public ::testing::Test {
 protected:
  void SetUp() override {
    // getenv returns a pointer into the environment, which later SetEnv calls may invalidate, so
    // the value is copied; null leaves mSaved empty.
    if (const char* value = std::getenv(kName)) mSaved = value;
  }
  void TearDown() override {
    // An empty optional means the variable was absent, which differs from a saved empty string:
    // that one is set again.
    if (mSaved) {
      rztest::SetEnv(kName, *mSaved);
    } else {
      rztest::UnsetEnv(kName);
    }
  }
  static constexpr const char* kName = "PROCESSOR_ARCHITEW6432";
  std::optional<std::string> mSaved;
};

TEST_F(Wow64, ExactlyAmd64Counts) {
  rztest::UnsetEnv(kName);
  EXPECT_FALSE(OSInformation::IsRunninWOW64()) << "absent";
  // The near misses are one character too long, in lower case, empty, and one character short.
  const std::pair<const char*, bool> cases[] = {
      {"AMD64", true}, {"AMD64x", false}, {"amd64", false}, {"", false}, {"AMD6", false}};
  for (const auto& [value, expected] : cases) {
    rztest::SetEnv(kName, value);
    EXPECT_EQ(OSInformation::IsRunninWOW64(), expected) << '"' << value << '"';
  }
}

}  // namespace
