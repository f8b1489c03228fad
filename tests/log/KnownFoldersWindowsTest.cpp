// Known folders on Windows: the shell's own answers, passed on as UTF-8.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "ChildProcess.h"
#include "platform/KnownFolders.h"

namespace {

using namespace ReZididAzi::platform;

// Returns an empty string when the shell has no folder to give. Comparing with S_OK also rejects
// S_FALSE, a success code that a SUCCEEDED check would let through.
std::string ShellFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return {};
  return std::filesystem::path(path).u8string();
}

TEST(KnownFoldersWindows, EveryNumberOfTheTableIsTheShellsFolder) {
  for (const int csidl :
       {kCsidlDesktop, kCsidlPersonal, kCsidlMyMusic, kCsidlMyVideo, kCsidlDesktopDirectory,
        kCsidlTemplates, kCsidlAppData, kCsidlLocalAppData, kCsidlCommonAppData, kCsidlMyPictures,
        kCsidlProfile}) {
    std::string folder = "unchanged";
    const std::string expected = ShellFolder(csidl);
    // A folder the shell does not give on this machine turns the expectation round: the call must
    // fail and leave the output alone.
    if (expected.empty()) {
      EXPECT_FALSE(GetKnownFolder(csidl, folder)) << csidl;
      EXPECT_EQ(folder, "unchanged") << csidl;
      continue;
    }
    EXPECT_TRUE(GetKnownFolder(csidl, folder)) << csidl;
    EXPECT_EQ(folder, expected) << csidl;
    EXPECT_NE(folder.back(), '\\') << csidl;
  }
}

TEST(KnownFoldersWindows, RoamingApplicationDataIsBelowTheProfile) {
  std::string appData;
  std::string profile;
  ASSERT_TRUE(GetKnownFolder(kCsidlAppData | kCsidlFlagCreate, appData));
  ASSERT_TRUE(GetKnownFolder(kCsidlProfile, profile));
  // rfind from position 0 can match only at the start, which makes this a prefix test. The added
  // backslash keeps a profile C:\\Users\\Ann from matching C:\\Users\\Anna\\AppData.
  EXPECT_EQ(appData.rfind(profile + "\\", 0), 0u) << appData;
  // u8path is needed because a path built from a plain narrow string is read in the system code
  // page, not as UTF-8.
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::u8path(appData)));
}

TEST(KnownFoldersWindows, NumberOfNoFolderFailsAndLeavesTheOutputAlone) {
  std::string folder = "unchanged";
  EXPECT_FALSE(GetKnownFolder(0x7F, folder));
  EXPECT_EQ(folder, "unchanged");
}

}  // namespace
