// Known folders by CSIDL number: the XDG folders below the home folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "ChildProcess.h"
#include "platform/KnownFolders.h"

namespace ReZididAzi::platform {
namespace {

// Each test runs with HOME in a temporary folder and the XDG variables unset;
// the process's own values come back afterwards.
class KnownFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = getenv(name);
      // The value is copied into a string because the pointer from getenv can go stale once the
      // environment changes. nullopt keeps a variable that was unset apart from one set to an
      // empty text.
      mSaved.emplace_back(name,
                          value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    // HOME is one of the variables the loop has just unset, so it can only be set after the loop.
    setenv("HOME", Home().c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : mSaved) {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  }

  std::string Home() const {
    return mDir.Path().string();
  }
  // EXPECT_TRUE does not end the test, so after a failed call "unchanged" is returned and shows up
  // in the caller's comparison as well.
  std::string Folder(int csidl) const {
    std::string folder = "unchanged";
    EXPECT_TRUE(GetKnownFolder(csidl, folder)) << csidl;
    return folder;
  }
  // Writes below .config because SetUp leaves XDG_CONFIG_HOME unset. The stream is a temporary: it
  // is flushed and closed at the end of its statement, before a test asks for a folder.
  void WriteUserDirs(const std::string& content) const {
    std::filesystem::create_directories(mDir.Path() / ".config");
    std::ofstream(mDir.Path() / ".config/user-dirs.dirs") << content;
  }

 private:
  // These are string literals, which live as long as the program, so mSaved can hold the bare
  // pointers.
  static constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
  rztest::TempDir mDir;
  std::vector<std::pair<const char*, std::optional<std::string>>> mSaved;
};

TEST_F(KnownFolders, DefaultsBelowTheHomeFolder) {
  const std::string home = Home();
  EXPECT_EQ(Folder(kCsidlAppData), home + "/.config");
  EXPECT_EQ(Folder(kCsidlLocalAppData), home + "/.local/share");
  EXPECT_EQ(Folder(kCsidlCommonAppData), "/usr/share");
  EXPECT_EQ(Folder(kCsidlPersonal), home + "/Documents");
  EXPECT_EQ(Folder(kCsidlDesktop), home + "/Desktop");
  EXPECT_EQ(Folder(kCsidlDesktopDirectory), home + "/Desktop");
  EXPECT_EQ(Folder(kCsidlMyMusic), home + "/Music");
  EXPECT_EQ(Folder(kCsidlMyVideo), home + "/Videos");
  EXPECT_EQ(Folder(kCsidlMyPictures), home + "/Pictures");
  EXPECT_EQ(Folder(kCsidlTemplates), home + "/Templates");
  EXPECT_EQ(Folder(kCsidlProfile), home);
}

TEST_F(KnownFolders, XdgBaseVariablesWhenAbsolute) {
  // The trailing slash must be gone from the answer: "/srv/config/" comes back as "/srv/config".
  setenv("XDG_CONFIG_HOME", "/srv/config/", 1);
  setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(Folder(kCsidlAppData), "/srv/config");
  EXPECT_EQ(Folder(kCsidlLocalAppData), "/srv/data");
  // A relative value counts as if the variable were unset, so the default below HOME returns.
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  EXPECT_EQ(Folder(kCsidlAppData), Home() + "/.config");
}

TEST_F(KnownFolders, UserDirsFileNamesTheUserFolders) {
  // Spaces around a name and its equals sign are accepted. A relative path, a bare "$HOME/" and
  // "$HOMEWARD", which merely starts like $HOME, each give the default folder. Of two lines for
  // one name the first wins: T, not Later.
  WriteUserDirs(
      "# written by xdg-user-dirs-update\n"
      "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
      "  XDG_DOCUMENTS_DIR = \"/data/docs\"\n"
      "XDG_MUSIC_DIR=\"relative/music\"\n"
      "XDG_PICTURES_DIR=\"$HOMEWARD/pictures\"\n"
      "XDG_VIDEOS_DIR=\"$HOME/\"\n"
      "XDG_TEMPLATES_DIR=\"$HOME/T\"\n"
      "XDG_TEMPLATES_DIR=\"$HOME/Later\"\n");
  const std::string home = Home();
  EXPECT_EQ(Folder(kCsidlDesktop), home + "/Bureau");
  EXPECT_EQ(Folder(kCsidlPersonal), "/data/docs");
  EXPECT_EQ(Folder(kCsidlMyMusic), home + "/Music");
  EXPECT_EQ(Folder(kCsidlMyPictures), home + "/Pictures");
  EXPECT_EQ(Folder(kCsidlMyVideo), home + "/Videos");
  EXPECT_EQ(Folder(kCsidlTemplates), home + "/T");
}

TEST_F(KnownFolders, UnknownNumbersFail) {
  // -1 has every bit set, the create flag included, and must still fail.
  for (const int csidl : {0x01, 0x1B, 0x24, 0x3D, 0xFF, -1}) {
    std::string folder = "unchanged";
    EXPECT_FALSE(GetKnownFolder(csidl, folder)) << csidl;
    EXPECT_EQ(folder, "unchanged");
  }
}

TEST_F(KnownFolders, CreateFlagMakesTheFolderWithItsParents) {
  const std::string config = Home() + "/a/b/config";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  EXPECT_EQ(Folder(kCsidlAppData), config);
  // Without the flag the path is only reported; with it, a, b and config must all be made.
  EXPECT_FALSE(std::filesystem::exists(config));
  EXPECT_EQ(Folder(kCsidlAppData | kCsidlFlagCreate), config);
  EXPECT_TRUE(std::filesystem::is_directory(config));
}

TEST_F(KnownFolders, CreateFlagFailsWhenTheFolderCannotBeMade) {
  // A regular file stands where the parent folder would have to be, so creation fails whatever
  // rights the test runs with.
  std::ofstream(Home() + "/plain-file") << "x";
  setenv("XDG_CONFIG_HOME", (Home() + "/plain-file/config").c_str(), 1);
  std::string folder = "unchanged";
  EXPECT_FALSE(GetKnownFolder(kCsidlAppData | kCsidlFlagCreate, folder));
  EXPECT_EQ(folder, "unchanged");
}

}  // namespace
}  // namespace ReZididAzi::platform
