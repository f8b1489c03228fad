// OSInformation through the public interface: version names, the Windows
// checks, WOW64, processors and page size.
#include <ReZididAzi/OSInformation.h>
#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "ChildProcess.h"

namespace {

using ReZididAzi::OSInformation;

// The line comes back without its newline. A file that cannot be opened gives an empty string, not
// a failure.
std::string FirstLine(const char* path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

std::string UnameName() {
  utsname names{};
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so does not
  // compile in a function that returns a string.
  EXPECT_EQ(uname(&names), 0);
  return std::string(names.sysname) + " " + names.release;
}

std::string KernelName() {
  return FirstLine("/proc/sys/kernel/ostype") + " " + FirstLine("/proc/sys/kernel/osrelease");
}

TEST(OsVersion, PerceivedIsWhatUnameReports) {
  EXPECT_EQ(OSInformation::GetWindowsVersion(OSInformation::VERSION_TYPE_PERCEIVED), UnameName());
}

TEST(OsVersion, RealIsTheKernelsOwnRecord) {
  EXPECT_EQ(OSInformation::GetWindowsVersion(OSInformation::VERSION_TYPE_REAL), KernelName());
}

TEST(OsVersion, AnyTypeButRealIsPerceived) {
  const auto other = static_cast<OSInformation::VersionTypeEnum>(7);
  EXPECT_EQ(OSInformation::GetWindowsVersion(other),
            OSInformation::GetWindowsVersion(OSInformation::VERSION_TYPE_PERCEIVED));
}

TEST(OsVersion, AgreeingVersionsGiveOneName) {
  // Checked first because the plain name holds only when both sources agree; otherwise the result
  // also carries a "(perceived as ...)" part.
  ASSERT_EQ(UnameName(), KernelName()) << "this process runs under a personality";
  EXPECT_EQ(OSInformation::GetWindowsVersion(), KernelName());
}

// The names as a fresh process prints them, one "key=value" line each.
std::map<std::string, std::string> ScenarioNames(const rztest::ChildResult& result) {
  // Each line is split at its first '=', so a value may itself contain one. Lines without '=' are
  // skipped, and a repeated key keeps its last value.
  std::map<std::string, std::string> names;
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos) names[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return names;
}

TEST(OsVersion, FreshProcessAgreesWithItself) {
  const rztest::ChildResult result = rztest::ChildProcess(OS_SCENARIO).Arg("versions").Run();
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto names = ScenarioNames(result);
  // at() throws on a key that the child did not print, so a missing line fails the test instead of
  // comparing an empty name.
  EXPECT_EQ(names.at("real"), KernelName());
  EXPECT_EQ(names.at("perceived"), KernelName());
  EXPECT_EQ(names.at("combined"), KernelName());
}

// Under the UNAME26 personality uname reports a 2.6 release while the
// kernel's record stays: the one way to make the two differ for real.
TEST(OsVersion, PersonalityMakesThePerceivedDiffer) {
  const rztest::ChildResult result = rztest::ChildProcess(OS_SCENARIO).Arg("uname26").Run();
  // Exit code 77 is the child's sign that the personality was refused. It has to be tested before
  // the assertion on 0, which would turn the skip into a failure.
  if (result.exitCode == 77) GTEST_SKIP() << "the UNAME26 personality is refused here";
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto names = ScenarioNames(result);
  const std::string& perceived = names.at("perceived");
  EXPECT_EQ(names.at("real"), KernelName());
  // rfind from position 0 matches only at the start, so this is a prefix test: the system name
  // must be followed directly by " 2.6.".
  EXPECT_EQ(perceived.rfind(FirstLine("/proc/sys/kernel/ostype") + " 2.6.", 0), 0u) << perceived;
  // The real name comes first. With "Linux 6.1.0" real and "Linux 2.6.61" perceived, the combined
  // name is "Linux 6.1.0 (perceived as Linux 2.6.61)".
  EXPECT_EQ(names.at("combined"), KernelName() + " (perceived as " + perceived + ")");
}

TEST(OsVersion, WindowsChecksAreFalse) {
  for (const auto type :
       {OSInformation::VERSION_TYPE_PERCEIVED, OSInformation::VERSION_TYPE_REAL}) {
    EXPECT_FALSE(OSInformation::Is8Point1OrGreater(type));
    EXPECT_FALSE(OSInformation::Is10OrGreater(type));
  }
  EXPECT_FALSE(OSInformation::IsXPSP2OrGreater());
  EXPECT_FALSE(OSInformation::IsVistaOrGreater());
  EXPECT_FALSE(OSInformation::Is7OrGreater());
  EXPECT_FALSE(OSInformation::Is8OrGreater());
}

TEST(OsCounts, ProcessorsAndPageSizeAreTheSystemsOwn) {
  // The expected count is of processors online now, not of those configured, so taking one offline
  // between the two calls would make them differ.
  EXPECT_EQ(OSInformation::GetNumberOfCPU(),
            static_cast<unsigned int>(sysconf(_SC_NPROCESSORS_ONLN)));
  EXPECT_EQ(OSInformation::GetPageSize(), static_cast<unsigned int>(sysconf(_SC_PAGESIZE)));
  EXPECT_GE(OSInformation::GetNumberOfCPU(), 1u);
}

}  // namespace
