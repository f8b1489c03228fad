// The version names as fresh processes see them on a Windows 10 system: one
// that declares no compatibility, and one whose manifest declares
// Windows 10. Under Wine the program's Windows version is set to Windows 10
// for the run (its per-program "Version" setting; Windows ignores it).
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "ChildProcess.h"

namespace {

// The program's Wine setting, removed again when the object goes.
class WineVersionSetting {
 public:
  explicit WineVersionSetting(const char* program)
      : mKey("Software\\Wine\\AppDefaults\\" + std::filesystem::path(program).filename().string()) {
    const char value[] = "win10";
    RegSetKeyValueA(HKEY_CURRENT_USER, mKey.c_str(), "Version", REG_SZ, value, sizeof value);
  }
  ~WineVersionSetting() {
    RegDeleteTreeA(HKEY_CURRENT_USER, mKey.c_str());
  }
  WineVersionSetting(const WineVersionSetting&) = delete;
  WineVersionSetting& operator=(const WineVersionSetting&) = delete;

 private:
  const std::string mKey;
};

std::map<std::string, std::string> Names(const char* program) {
  const WineVersionSetting windows10(program);
  const rztest::ChildResult result = rztest::ChildProcess(program).Arg("versions").Run();
  EXPECT_EQ(result.exitCode, 0) << result.err;
  std::map<std::string, std::string> names;
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) names[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return names;
}

TEST(OsVersionScenario, UndeclaredProcessNamesTheRealAndThePerceived) {
  const auto names = Names(OS_SCENARIO);
  EXPECT_EQ(names.at("real"), "Windows 10+");
  EXPECT_EQ(names.at("perceived"), "Windows 8");
  EXPECT_EQ(names.at("combined"), "Windows 10+ (perceived as Windows 8)");
}

TEST(OsVersionScenario, DeclaredProcessGetsOneName) {
  const auto names = Names(OS_SCENARIO_DECLARED);
  EXPECT_EQ(names.at("real"), "Windows 10+");
  EXPECT_EQ(names.at("perceived"), "Windows 10+");
  EXPECT_EQ(names.at("combined"), "Windows 10+");
}

}  // namespace
