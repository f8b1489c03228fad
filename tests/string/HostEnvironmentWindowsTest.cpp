// Every environment read of the library sees the process environment as the
// host program leaves it: set with SetEnvironmentVariableW, or through a C
// runtime of its own, it never reaches this library's C runtime copy.
#include <ReZididAzi/LogStatus.h>
#include <ReZididAzi/OSInformation.h>
#include <ReZididAzi/String.h>
#include <ReZididAzi/StringUtils.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <windows.h>

#include <string>

namespace ReZididAzi {
namespace {

// Sets variables in the process environment only, as a host would, and
// removes them afterwards.
class HostEnvironment : public ::testing::Test {
 protected:
  // The C runtime takes its copy of the environment at its first wide
  // lookup; the host's later changes reach only the process environment.
  void SetUp() override {
    ::_wgetenv(L"PATH");
  }
  void TearDown() override {
    for (const std::wstring& name : mSet) ::SetEnvironmentVariableW(name.c_str(), nullptr);
  }
  void HostSets(const wchar_t* name, const wchar_t* value) {
    ASSERT_NE(::SetEnvironmentVariableW(name, value), 0);
    mSet.emplace_back(name);
    // Otherwise the test would show nothing.
    ASSERT_EQ(::_wgetenv(name), nullptr) << "the C runtime saw the host's variable";
  }

 private:
  std::vector<std::wstring> mSet;
};

TEST_F(HostEnvironment, ReferencesExpandToTheHostsValues) {
  HostSets(L"RZ_HOST_VALUE", L"C:\\h\x65E5");
  EXPECT_STREQ(ReplaceEnv(String("$(RZ_HOST_VALUE)\\x")).GetAscii(), "C:/h\xE6\x97\xA5\\x");
  String percent("%RZ_HOST_VALUE%\\x");
  EXPECT_EQ(percent.ExpandEnvironmentVariables(), "C:\\h\xE6\x97\xA5\\x");
}

// The process environment holds empty values, which the C runtime cannot:
// an empty variable is set, unlike a missing one.
TEST_F(HostEnvironment, AnEmptyValueIsSetToNothing) {
  HostSets(L"RZ_HOST_EMPTY", L"");
  String empty("a%RZ_HOST_EMPTY%b");
  EXPECT_EQ(empty.ExpandEnvironmentVariables(), "ab");
  String missing("a%RZ_HOST_MISSING%b");
  EXPECT_EQ(missing.ExpandEnvironmentVariables(), "a%RZ_HOST_MISSING%b");
  EXPECT_STREQ(ReplaceEnv(String("a$(RZ_HOST_EMPTY)b")).GetAscii(), "ab");
}

TEST_F(HostEnvironment, Wow64FollowsTheHostsVariable) {
  ::SetEnvironmentVariableW(L"PROCESSOR_ARCHITEW6432", nullptr);
  EXPECT_FALSE(OSInformation::IsRunninWOW64());
  HostSets(L"PROCESSOR_ARCHITEW6432", L"AMD64");
  EXPECT_TRUE(OSInformation::IsRunninWOW64());
}

// No Logger starts here: the status names the file the variable would give.
TEST_F(HostEnvironment, TheLogConfigurationVariableIsTheHosts) {
  HostSets(L"QV_LOG_CONFIG", L"C:\\nowhere\\\x65E5.logcfg");
  const LogStatus status = GetLogStatus();
  EXPECT_TRUE(status.qvLogConfigSet);
  EXPECT_EQ(status.qvLogConfigValue, "C:\\nowhere\\\xE6\x97\xA5.logcfg");
  EXPECT_FALSE(status.qvLogConfigPresent);
}

}  // namespace
}  // namespace ReZididAzi
