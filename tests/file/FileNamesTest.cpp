// The String forms of the file services: any name the system can hold is
// listed, reopened, copied, tested and created, on Windows through the wide
// calls, on Linux through the very bytes of the name.
#include <ReZididAzi/FileTool.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "FileTestSupport.h"

namespace ReZididAzi {
namespace {

namespace fs = std::filesystem;
using filetest::ReadFile;
using filetest::TempFolder;
using filetest::WriteFile;

const std::string kSeparator(1, static_cast<char>(fs::path::preferred_separator));

// Lists `directory` until an entry's narrow form is `narrow`, leaving that
// entry in `name` as the enumerator handed it out (a copy would keep only
// the wide form).
bool Find(String& directory, const std::string& narrow, String& name) {
  DirectoryEnumerator lister;
  EXPECT_EQ(lister.Open(directory, nullptr).GetCode(), OK);
  while (lister.Next(name).GetCode() == OK) {
    if (name.GetAscii() == narrow) return true;
  }
  return false;
}

// `directory` joined with `name` in wide text, as a caller joins Strings.
String Join(const String& directory, const String& name) {
  String path(directory);
  path += String(kSeparator.c_str());
  path += name;
  return path;
}

// é is in the ANSI code page of a western Windows, the others are not; the
// last needs a surrogate pair in UTF-16.
const char* const kNames[] = {"caf\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xCE\xA9mega",
                              "\xF0\x9F\x98\x80"};

TEST(FileNames, NonAsciiNamesAreCreatedTestedListedAndCopied) {
  for (const char* utf8 : kNames) {
    SCOPED_TRACE(utf8);
    TempFolder dir;
    String root(dir.Utf8().c_str());
    const String folder = Join(root, String(utf8));
    EXPECT_NE(CreateDir(folder), 0);
    EXPECT_EQ(FileTool::DirExists(folder).GetCode(), OK);
    EXPECT_TRUE(fs::is_directory(fs::u8path(dir.Utf8() + kSeparator + utf8)));
    EXPECT_EQ(CreateDir(folder), 0);

    WriteFile(dir.Utf8() + kSeparator + utf8 + ".txt", "data");
    String listed;
    ASSERT_TRUE(Find(root, std::string(utf8) + ".txt", listed));
    const String copy = Join(folder, String("copy.txt"));
    EXPECT_EQ(FileTool::CopyFile2(Join(root, listed), copy).GetCode(), OK);
    EXPECT_EQ(ReadFile(dir.Utf8() + kSeparator + utf8 + kSeparator + "copy.txt"), "data");
    EXPECT_EQ(FileTool::DirExists(Join(root, listed)).GetCode(), NOT_FOUND);
  }
}

TEST(FileNames, AStringAndANarrowPathMeetInOneCopy) {
  TempFolder dir;
  WriteFile(dir / "plain.txt", "mixed");
  const String source(dir.Utf8().c_str());
  const String copied = Join(source, String("\xE6\x97\xA5.txt"));
  EXPECT_EQ(FileTool::CopyFile2((dir / "plain.txt").c_str(), copied).GetCode(), OK);
  EXPECT_EQ(FileTool::CopyFile2(copied, (dir / "back.txt").c_str()).GetCode(), OK);
  EXPECT_EQ(ReadFile(dir / "back.txt"), "mixed");
}

#if !defined(_WIN32)

// Linux names are bytes: 0xFF 0xFE is no UTF-8.
const std::string kBytes = "a\xFF\xFE.bin";

TEST(FileNames, ANameThatIsNotUtf8IsListedWithItsBytes) {
  TempFolder dir;
  WriteFile(dir / kBytes, "raw");
  String root(dir.Utf8().c_str());
  String listed;
  ASSERT_TRUE(Find(root, kBytes, listed));
  // The narrow form is the name's bytes; the wide form escapes the two bytes
  // that are not UTF-8, each on its own.
  EXPECT_EQ(std::string(listed.GetAscii()), kBytes);
  EXPECT_EQ(std::wstring(listed.GetUnicode()), std::wstring(L"a\xDCFF\xDCFE.bin"));
  // The narrow form opens the file through the narrow forms too.
  const std::string joined = dir.Utf8() + "/" + listed.GetAscii();
  EXPECT_EQ(FileTool::CopyFile2(joined.c_str(), (dir / "by-bytes").c_str()).GetCode(), OK);
  EXPECT_EQ(ReadFile(dir / "by-bytes"), "raw");
}

// Every way a caller may come by the name reaches the same file.
TEST(FileNames, ANameThatIsNotUtf8OpensAgainHoweverItIsHeld) {
  TempFolder dir;
  WriteFile(dir / kBytes, "raw");
  fs::create_directory(dir.Path() / "sub\xFF");
  WriteFile(dir / "sub\xFF/inner", "deep");
  String root(dir.Utf8().c_str());
  String listed;
  ASSERT_TRUE(Find(root, kBytes, listed));

  // Held by pointer: a copy would keep only the wide form.
  String joined = Join(root, listed);
  String copied = Join(root, String(listed));
  String escapes((dir.Utf8() + "/").c_str());
  escapes += String(L"a\xDCFF\xDCFE.bin");
  String refreshed = Join(root, listed);
  refreshed.GetAscii();  // the narrow form now holds U+FFFD, the wide form the escapes
  String bytes((dir.Utf8() + "/" + kBytes).c_str());
  bytes.GetUnicode();  // the wide form now holds U+FFFD, the narrow form the bytes
  const std::pair<const char*, const String*> cases[] = {
      {"joined in wide text", &joined},     {"a copy, wide only", &copied},
      {"wide text with escapes", &escapes}, {"narrow refreshed from the escapes", &refreshed},
      {"bytes, wide refreshed", &bytes},
  };
  for (const auto& [how, path] : cases) {
    SCOPED_TRACE(how);
    fs::remove(dir.Path() / "copy");
    EXPECT_EQ(FileTool::CopyFile2(*path, String((dir / "copy").c_str())).GetCode(), OK);
    EXPECT_EQ(ReadFile(dir / "copy"), "raw");
  }

  String sub;
  ASSERT_TRUE(Find(root, "sub\xFF", sub));
  String subPath = Join(root, sub);
  EXPECT_EQ(FileTool::DirExists(subPath).GetCode(), OK);
  String inner;
  EXPECT_TRUE(Find(subPath, "inner", inner));
}

TEST(FileNames, CreateDirMakesTheBytesAStringNames) {
  TempFolder dir;
  const String root(dir.Utf8().c_str());
  EXPECT_NE(CreateDir(Join(root, String(L"d\xDCFF"))), 0);
  EXPECT_TRUE(fs::is_directory(dir.Path() / "d\xFF"));
  EXPECT_NE(CreateDir(String((dir.Utf8() + "/e\xFE").c_str())), 0);
  EXPECT_TRUE(fs::is_directory(dir.Path() / "e\xFE"));
  EXPECT_EQ(FileTool::DirExists(Join(root, String(L"e\xDCFE"))).GetCode(), OK);
}

TEST(FileNames, TheExtensionFilterTakesBytesToo) {
  TempFolder dir;
  WriteFile(dir / "one.b\xFF", "1");
  WriteFile(dir / "two.bin", "2");
  String root(dir.Utf8().c_str());
  String extension(L"b\xDCFF");
  DirectoryEnumerator lister;
  ASSERT_EQ(lister.Open(root, &extension).GetCode(), OK);
  String name;
  ASSERT_EQ(lister.Next(name).GetCode(), OK);
  EXPECT_EQ(std::string(name.GetAscii()), "one.b\xFF");
  EXPECT_EQ(lister.Next(name).GetCode(), NO_MORE_ENTRY);
}

#endif

}  // namespace
}  // namespace ReZididAzi
