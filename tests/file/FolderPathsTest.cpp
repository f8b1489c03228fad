// GetPath, GetTempDir and GetUserHomeDir. On Linux HOME, TMPDIR and the XDG
// variables point into a temporary folder, so that the user's own folders
// are never touched.
#include <ReZididAzi/FileTool.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "FileTestSupport.h"

namespace ReZididAzi {
namespace {

namespace fs = std::filesystem;
using filetest::TempFolder;
using filetest::WriteFile;

constexpr int kCsidlPersonal = 0x05;
constexpr int kCsidlAppData = 0x1A;
// The tests expect GetPath to have no folder for this number, so it takes the branch that gives
// the file name alone.
constexpr int kCsidlUnknown = 0x01;
// 0xFF00 holds flags only; none of them may change the folder.
constexpr int kCsidlFlags[] = {0x8000, 0x4000, 0x2000, 0x1000, 0x0800, 0x0100, 0xFF00};

// Takes the char-buffer form of GetPath with 1024 bytes of room, ample for the paths used here;
// PathWithin covers the tight sizes.
std::string Path(int folder, const char* subfolder, const char* fileName) {
  char out[1024];
  // Filled with a visible letter so that a buffer GetPath left untouched cannot pass for an empty
  // result.
  std::memset(out, 'z', sizeof out);
  GetPath(folder, subfolder, fileName, out, sizeof out);
  return out;
}

// GetPath into a buffer of `size` between guard bytes; false when a guard
// byte changed.
bool PathWithin(int folder, const char* subfolder, const char* fileName, int size,
                std::string& text) {
  // The 1100 bytes are 16 guard bytes followed by 1084 bytes from `out` on, so `size` must not
  // exceed 1084. The area behind the first `size` bytes serves as the rear guard.
  constexpr unsigned char kGuard = 0x5A;
  unsigned char memory[1100];
  std::memset(memory, kGuard, sizeof memory);
  char* out = reinterpret_cast<char*>(memory + 16);
  GetPath(folder, subfolder, fileName, out, size);
  // A size of zero or less allows no write at all, not even a terminator.
  const int written = size > 0 ? size : 0;
  for (int i = 0; i < 16; ++i) {
    if (memory[i] != kGuard) return false;
  }
  // With room for at least one byte the result must end in NUL within `size`; without room there
  // is nothing to terminate.
  bool unterminated = size > 0;
  for (int i = 0; i < written; ++i) {
    if (out[i] == '\0') {
      unterminated = false;
      // Bytes after the terminator are left as they were.
      for (int rest = i + 1; rest < 1084; ++rest) {
        if (memory[16 + rest] != kGuard) return false;
      }
      break;
    }
  }
  if (unterminated) return false;
  // This loop decides the case of no room, where `written` is 0 and all 1084 bytes must be
  // unchanged. For a terminated result the loop above has already checked everything behind the
  // NUL.
  for (int i = written; i < 1084; ++i) {
    if (memory[16 + i] != kGuard) return false;
  }
  // The marker keeps "nothing was written" apart from "an empty string was written", which callers
  // expect for different sizes.
  text = size > 0 ? std::string(out) : std::string("(nothing)");
  return true;
}

// The String form of GetPath; the result as UTF-8 (on Linux its bytes).
std::string PathText(int folder, const String* subfolder, const String* fileName) {
  // Starts with text so that an empty answer proves the output was replaced and not merely left
  // alone.
  String out("stale");
  GetPath(folder, subfolder, fileName, out);
  return out.GetAscii();
}

TEST(GetPath, UnknownFolderGivesTheFileNameAlone) {
  EXPECT_EQ(Path(kCsidlUnknown, "sub", "app.txt"), "app.txt");
  EXPECT_EQ(Path(kCsidlUnknown, nullptr, nullptr), "");
  // A negative number has the flag bits set as well, and still must not be taken for a known
  // folder.
  EXPECT_EQ(Path(-1, nullptr, "a b.txt"), "a b.txt");
  const String sub("sub");
  const String file("\xE6\x97\xA5.txt");
  EXPECT_EQ(PathText(kCsidlUnknown, &sub, &file), "\xE6\x97\xA5.txt");
  EXPECT_EQ(PathText(kCsidlUnknown, &sub, nullptr), "");
}

#if !defined(_WIN32)

// HOME and the XDG base folders in a temporary folder; TMPDIR unset.
class UserFolders : public ::testing::Test {
 protected:
  // HOME is a subfolder of the scratch folder, so tests can put other files and folders beside it.
  // The XDG variables are unset to bring out the defaults below HOME. TMPDIR is cleared only here,
  // after mHome has been created in the system's temporary folder.
  void SetUp() override {
    fs::create_directory(mHome.Path() / "home");
    mEnvironment.Set("HOME", (mHome / "home").c_str());
    mEnvironment.Set("XDG_CONFIG_HOME", nullptr);
    mEnvironment.Set("XDG_DATA_HOME", nullptr);
    mEnvironment.Set("TMPDIR", nullptr);
  }

  std::string Home() const {
    return mHome / "home";
  }
  filetest::ScopedEnvironment& Environment() {
    return mEnvironment;
  }
  const TempFolder& Scratch() const {
    return mHome;
  }

 private:
  TempFolder mHome;
  // Declared after mHome and therefore destroyed first: the variables have their old values back
  // before the folder they pointed into is removed.
  filetest::ScopedEnvironment mEnvironment;
};

TEST_F(UserFolders, GetPathCreatesTheFolderWhenMissing) {
  const std::string config = Home() + "/.config";
  EXPECT_FALSE(fs::exists(config));
  EXPECT_EQ(Path(kCsidlAppData, nullptr, nullptr), config);
  EXPECT_TRUE(fs::is_directory(config));
  // The folder exists by now, so this call also shows that an existing folder is accepted.
  EXPECT_EQ(Path(kCsidlAppData | 0x8000, nullptr, nullptr), config);
}

TEST_F(UserFolders, FlagsDoNotChangeTheFolder) {
  const std::string config = Home() + "/.config";
  for (const int flag : kCsidlFlags) {
    // For example 0x1A | 0x8000 is 0x801A, which must give the same path as 0x1A.
    EXPECT_EQ(Path(kCsidlAppData | flag, nullptr, "a.txt"), config + "/a.txt") << flag;
  }
}

TEST_F(UserFolders, GetPathJoinsSubfolderAndFileAndCreatesTheSubfolder) {
  const std::string config = Home() + "/.config";
  EXPECT_EQ(Path(kCsidlAppData, "Logs", "app.txt"), config + "/Logs/app.txt");
  EXPECT_TRUE(fs::is_directory(config + "/Logs"));
  // Folders are created on the way, but the file is only named; making it is left to the caller.
  EXPECT_FALSE(fs::exists(config + "/Logs/app.txt"));
  EXPECT_EQ(Path(kCsidlAppData, "Logs", nullptr), config + "/Logs");
  EXPECT_EQ(Path(kCsidlAppData, nullptr, "app.txt"), config + "/app.txt");
  EXPECT_EQ(Path(kCsidlAppData, "with space", "\xC3\xA9.txt"), config + "/with space/\xC3\xA9.txt");
  EXPECT_TRUE(fs::is_directory(config + "/with space"));
}

TEST_F(UserFolders, GetPathFollowsTheXdgFolders) {
  const std::string config = Scratch() / "xdg-config";
  // A second Set of the same variable is fine: the saved values are put back in reverse order, so
  // the one from before SetUp is restored last.
  Environment().Set("XDG_CONFIG_HOME", config.c_str());
  fs::create_directories(config);
  // The documents folder is looked up in this file inside the configuration folder, with $HOME
  // expanded to the value set in SetUp.
  WriteFile(config + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  EXPECT_EQ(Path(kCsidlAppData, "Vexlo", nullptr), config + "/Vexlo");
  EXPECT_EQ(Path(kCsidlPersonal, nullptr, "a.txt"), Home() + "/Papers/a.txt");
  EXPECT_TRUE(fs::is_directory(Home() + "/Papers"));
}

TEST_F(UserFolders, AFolderThatCannotBeMadeGivesTheFileNameAlone) {
  // Nothing can be created below a regular file, whatever the user's permissions, so the failure
  // does not depend on who runs the test.
  WriteFile(Scratch() / "plain-file", "x");
  Environment().Set("XDG_CONFIG_HOME", (Scratch() / "plain-file/config").c_str());
  EXPECT_EQ(Path(kCsidlAppData, "Logs", "app.txt"), "app.txt");
  // The subfolder is dropped together with the folder, so without a file name the result is empty.
  EXPECT_EQ(Path(kCsidlAppData, "Logs", nullptr), "");
}

TEST_F(UserFolders, GetPathNeverWritesPastItsOutput) {
  const std::string full = Home() + "/.config/Logs/app.txt";
  // One more than the length, for the terminator: the smallest size that holds the whole path.
  const int fit = static_cast<int>(full.size()) + 1;
  struct SizeCase {
    int size;
    std::string text;
  };
  // A path that does not fit is never cut short. At `fit - 1` only the terminator lacks room, and
  // the result is already empty.
  const SizeCase cases[] = {
      {-1, "(nothing)"}, {0, "(nothing)"}, {1, ""},         {5, ""},
      {fit - 1, ""},     {fit, full},      {fit + 1, full},
  };
  for (const SizeCase& sized : cases) {
    SCOPED_TRACE(sized.size);
    std::string text;
    EXPECT_TRUE(PathWithin(kCsidlAppData, "Logs", "app.txt", sized.size, text));
    EXPECT_EQ(text, sized.text);
  }
  // The file name alone is held to the same limit.
  std::string text;
  // "app.txt" has seven characters and needs eight bytes with its terminator.
  EXPECT_TRUE(PathWithin(kCsidlUnknown, nullptr, "app.txt", 7, text));
  EXPECT_EQ(text, "");
  EXPECT_TRUE(PathWithin(kCsidlUnknown, nullptr, "app.txt", 8, text));
  EXPECT_EQ(text, "app.txt");
}

TEST_F(UserFolders, ASubfolderIsMadeOnlyWhenItsPathFits) {
  const std::string sub = Home() + "/.config/Sub";
  std::string text;
  // The size lacks the byte for the terminator, so the subfolder's path does not fit and no folder
  // may appear.
  EXPECT_TRUE(PathWithin(kCsidlAppData, "Sub", nullptr, static_cast<int>(sub.size()), text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(fs::exists(sub));
  // One byte more holds the subfolder's path but not the file name. The folder is made although
  // the result is empty, so an empty result does not mean that the disk was left unchanged.
  EXPECT_TRUE(PathWithin(kCsidlAppData, "Sub", "file-too-long-to-fit",
                         static_cast<int>(sub.size()) + 1, text));
  EXPECT_EQ(text, "");
  EXPECT_TRUE(fs::is_directory(sub));
}

TEST_F(UserFolders, UserHomeDirIsTheDocumentsFolder) {
  EXPECT_EQ(GetUserHomeDir(), Home() + "/Documents");
  // The documents folder is named, not made.
  EXPECT_FALSE(fs::exists(Home() + "/Documents"));
  fs::create_directories(Home() + "/.config");
  WriteFile(Home() + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/documents\"\n");
  // The second call must see the file written since the first, so the answer cannot be kept from
  // one call to the next.
  EXPECT_EQ(GetUserHomeDir(), "/srv/documents");
}

TEST_F(UserFolders, TempDirFollowsTmpdirWhenItNamesAFolder) {
  const std::string tmp = Scratch() / "tmp";
  fs::create_directory(tmp);
  EXPECT_EQ(GetTempDir(), "/tmp/");
  Environment().Set("TMPDIR", tmp.c_str());
  EXPECT_EQ(GetTempDir(), tmp + "/");
  // A separator already present is not doubled.
  Environment().Set("TMPDIR", (tmp + "/").c_str());
  EXPECT_EQ(GetTempDir(), tmp + "/");
  // A missing folder, an empty value and a regular file each fall back to the default.
  for (const std::string& other : {tmp + "/missing", std::string(), Scratch() / "plain-file"}) {
    WriteFile(Scratch() / "plain-file", "x");
    Environment().Set("TMPDIR", other.c_str());
    EXPECT_EQ(GetTempDir(), "/tmp/") << other;
  }
}

// The String forms name any bytes: a home folder that is no UTF-8 and a
// subfolder given as escapes.
TEST_F(UserFolders, TheStringFormsKeepTheBytesOfEveryPart) {
  // The byte 0xFF occurs in no UTF-8 text, so this path survives only if its bytes are carried
  // through unconverted.
  const std::string home = Scratch() / "h\xFF";
  fs::create_directory(home);
  Environment().Set("HOME", home.c_str());
  // The subfolder arrives as the wide escape U+DCFE and the file name as the raw byte 0xFD; the
  // joined path must hold the bytes 0xFE and 0xFD.
  const String sub(L"Logs\xDCFE");
  const String file("app\xFD.txt");
  EXPECT_EQ(PathText(kCsidlAppData, &sub, &file), home + "/.config/Logs\xFE/app\xFD.txt");
  EXPECT_TRUE(fs::is_directory(home + "/.config/Logs\xFE"));
  EXPECT_EQ(PathText(kCsidlAppData, nullptr, nullptr), home + "/.config");
  EXPECT_EQ(PathText(kCsidlUnknown, nullptr, &file), "app\xFD.txt");

  String documents;
  GetUserHomeDir(documents);
  EXPECT_EQ(std::string(documents.GetAscii()), home + "/Documents");
  const std::string tmp = Scratch() / "t\xFF";
  fs::create_directory(tmp);
  Environment().Set("TMPDIR", tmp.c_str());
  String temp;
  GetTempDir(temp);
  EXPECT_EQ(std::string(temp.GetAscii()), tmp + "/");
  // A copy of the answer, wide only, still names the folder.
  EXPECT_EQ(FileTool::DirExists(String(temp)).GetCode(), OK);
}

#else

TEST(GetPath, TheStringFormReachesNamesOutsideTheAnsiCodePage) {
  // The clock value makes the name new on each run, so that a folder found afterwards was made by
  // this call.
  const std::string sub =
      "rz-\xE6\x97\xA5-" +
      std::to_string(fs::file_time_type::clock::now().time_since_epoch().count());
  const String subText(sub.c_str());
  const String file("\xCE\xA9.txt");
  const std::string folder = PathText(kCsidlAppData, nullptr, nullptr);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(PathText(kCsidlAppData, &subText, &file), folder + "\\" + sub + "\\\xCE\xA9.txt");
  EXPECT_TRUE(fs::is_directory(fs::u8path(folder + "\\" + sub)));
  // The test works in the user's real folder and takes away only its own subfolder, which is empty
  // because the file was never created.
  fs::remove(fs::u8path(folder + "\\" + sub));
}

TEST(GetPath, FlagsDoNotChangeTheFolder) {
  // The real folder differs between users, so the call without flags supplies the expected path.
  const std::string folder = Path(kCsidlAppData, nullptr, "a.txt");
  for (const int flag : kCsidlFlags) {
    EXPECT_EQ(Path(kCsidlAppData | flag, nullptr, "a.txt"), folder) << flag;
  }
}

TEST(GetTempDir, TheStringFormIsTheSameFolder) {
  String temp;
  GetTempDir(temp);
  EXPECT_EQ(std::string(temp.GetAscii()), GetTempDir());
  String documents;
  GetUserHomeDir(documents);
  EXPECT_EQ(std::string(documents.GetAscii()), GetUserHomeDir());
}

TEST(GetPath, JoinsTheKnownFolderWithSubfolderAndFile) {
  const std::string sub =
      "rz-path-test-" + std::to_string(fs::file_time_type::clock::now().time_since_epoch().count());
  const std::string folder = Path(kCsidlAppData, nullptr, nullptr);
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(Path(kCsidlAppData, sub.c_str(), "app.txt"), folder + "\\" + sub + "\\app.txt");
  EXPECT_TRUE(fs::is_directory(folder + "\\" + sub));
  std::string text;
  // Three bytes cannot hold the path, and the result is empty instead of its first two characters.
  EXPECT_TRUE(PathWithin(kCsidlAppData, sub.c_str(), "app.txt", 3, text));
  EXPECT_EQ(text, "");
  fs::remove(folder + "\\" + sub);
}

TEST(GetTempDir, EndsWithASeparator) {
  const std::string temp = GetTempDir();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), '\\');
  EXPECT_TRUE(fs::is_directory(temp));
}

TEST(GetUserHomeDir, IsTheDocumentsFolderWithoutSeparator) {
  const std::string documents = GetUserHomeDir();
  ASSERT_FALSE(documents.empty());
  // Unlike GetTempDir, the answer has no trailing separator, so a caller must add one before
  // appending a name.
  EXPECT_NE(documents.back(), '\\');
}

#endif

}  // namespace
}  // namespace ReZididAzi
