// FileTool::CopyFile2 and DirExists, and CreateDir: every failure reported,
// no data lost.
#include <ReZididAzi/FileTool.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FileTestSupport.h"

namespace ReZididAzi {
namespace {

namespace fs = std::filesystem;
using filetest::ReadFile;
using filetest::TempFolder;
using filetest::WriteFile;

// Writes `size` bytes of a pattern that no shift or stuck block reproduces.
void WritePattern(const std::string& path, std::uint64_t size) {
  std::ofstream out(path, std::ios::binary);
  std::vector<std::uint64_t> block(1 << 16);
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  while (size > 0) {
    for (std::uint64_t& word : block) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      word = state;
    }
    const std::uint64_t bytes = std::min<std::uint64_t>(size, block.size() * sizeof block[0]);
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(bytes));
    size -= bytes;
  }
}

unsigned int Copy(const std::string& source, const std::string& destination) {
  return FileTool::CopyFile2(source.c_str(), destination.c_str()).GetCode();
}

// Byte for byte, in blocks.
bool SameContent(const std::string& first, const std::string& second) {
  std::ifstream one(first, std::ios::binary);
  std::ifstream other(second, std::ios::binary);
  std::vector<char> a(1 << 20);
  std::vector<char> b(1 << 20);
  while (one && other) {
    one.read(a.data(), static_cast<std::streamsize>(a.size()));
    other.read(b.data(), static_cast<std::streamsize>(b.size()));
    if (one.gcount() != other.gcount() ||
        std::memcmp(a.data(), b.data(), static_cast<size_t>(one.gcount())) != 0) {
      return false;
    }
  }
  return !one && !other;
}

TEST(CopyFile2, CopiesAHundredMegabytesExactly) {
  TempFolder dir;
  const std::string source = dir / "big.bin";
  WritePattern(source, 100u << 20);
  EXPECT_EQ(Copy(source, dir / "copy.bin"), OK);
  EXPECT_EQ(fs::file_size(dir / "copy.bin"), 100u << 20);
  EXPECT_TRUE(SameContent(source, dir / "copy.bin"));
}

TEST(CopyFile2, CopiesSmallAndEmptyFilesAndTruncatesTheDestination) {
  TempFolder dir;
  for (const std::string& content :
       {std::string(), std::string("x"), std::string("a\0b\r\n", 5), std::string(70000, 'q')}) {
    WriteFile(dir / "source", content);
    WriteFile(dir / "destination", std::string(100000, 'o'));
    EXPECT_EQ(Copy(dir / "source", dir / "destination"), OK) << content.size();
    EXPECT_EQ(ReadFile(dir / "destination"), content);
  }
}

TEST(CopyFile2, ASourceThatCannotBeOpenedLeavesTheDestinationAlone) {
  TempFolder dir;
  fs::create_directory(dir.Path() / "folder");
  WriteFile(dir / "vanishing", "gone soon");
  fs::remove(dir.Path() / "vanishing");
  std::error_code noLinks;
  fs::create_symlink(dir.Path() / "nowhere", dir.Path() / "dangling", noLinks);
  WriteFile(dir / "kept", "keep me");
  for (const char* source : {"missing", "folder", "vanishing", "dangling"}) {
    SCOPED_TRACE(source);
    EXPECT_EQ(Copy(dir / source, dir / "new"), CANNOT_OPEN_FILE);
    EXPECT_FALSE(fs::exists(dir.Path() / "new"));
    EXPECT_EQ(Copy(dir / source, dir / "kept"), CANNOT_OPEN_FILE);
    EXPECT_EQ(ReadFile(dir / "kept"), "keep me");
  }
}

TEST(CopyFile2, ADestinationThatCannotBeCreatedIsAFileError) {
  TempFolder dir;
  WriteFile(dir / "source", "content");
  fs::create_directory(dir.Path() / "folder");
  for (const std::string& destination :
       {dir / "missing/copy", dir / "folder", dir / "source/copy", std::string()}) {
    SCOPED_TRACE(destination);
    EXPECT_EQ(Copy(dir / "source", destination), FILE_ERROR);
  }
  EXPECT_TRUE(fs::is_directory(dir.Path() / "folder"));
  EXPECT_FALSE(fs::exists(dir.Path() / "missing"));
}

// A folder where this user may not create files: one without write
// permission, or, for a user whom permissions do not stop, a file system
// mounted read-only.
std::string ReadOnlyFolder(const TempFolder& dir) {
  const fs::path folder = dir.Path() / "read-only";
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  const bool writable = std::ofstream(folder / "probe").is_open();
  if (!writable) return folder.string();
  if (fs::is_directory("/proc/self")) return "/proc/self";
  return {};
}

TEST(CopyFile2, AReadOnlyDestinationFolderIsAFileError) {
  TempFolder dir;
  WriteFile(dir / "source", "content");
  const std::string folder = ReadOnlyFolder(dir);
  if (folder.empty()) GTEST_SKIP() << "no folder here refuses new files to this user";
  const std::string destination = folder + "/rz-copy";
  EXPECT_EQ(Copy(dir / "source", destination), FILE_ERROR);
  EXPECT_FALSE(fs::exists(destination));
}

#if !defined(_WIN32)
TEST(CopyFile2, ACopyThatStopsShortIsAFileError) {
  TempFolder dir;
  WritePattern(dir / "source", 1 << 20);
  // Every write to /dev/full fails for want of space.
  EXPECT_EQ(Copy(dir / "source", "/dev/full"), FILE_ERROR);
}

TEST(CopyFile2, CopiesFromFilesThatReportNoSize) {
  TempFolder dir;
  ASSERT_EQ(Copy("/proc/self/status", dir / "status"), OK);
  EXPECT_NE(ReadFile(dir / "status").find("Name:"), std::string::npos);
}
#endif

TEST(CopyFile2, ACopyOntoItselfLosesNoData) {
  TempFolder dir;
  WriteFile(dir / "file", "precious");
  fs::create_directory(dir.Path() / "sub");
  std::error_code noLinks;
  fs::create_hard_link(dir.Path() / "file", dir.Path() / "hard", noLinks);
  std::vector<std::string> spellings = {dir / "file", (dir.Path() / "sub/../file").string(),
                                        (dir.Path() / "./file").string()};
  if (!noLinks) spellings.push_back(dir / "hard");
  for (const std::string& destination : spellings) {
    SCOPED_TRACE(destination);
    EXPECT_EQ(Copy(dir / "file", destination), FILE_ERROR);
    EXPECT_EQ(ReadFile(dir / "file"), "precious");
  }
}

TEST(DirExists, OnlyAnExistingDirectory) {
  TempFolder dir;
  WriteFile(dir / "file", "x");
  fs::create_directory(dir.Path() / "sub");
  EXPECT_EQ(FileTool::DirExists(dir.Path().string().c_str()).GetCode(), OK);
  EXPECT_EQ(FileTool::DirExists((dir / "sub").c_str()).GetCode(), OK);
  EXPECT_EQ(FileTool::DirExists((dir / "file").c_str()).GetCode(), NOT_FOUND);
  EXPECT_EQ(FileTool::DirExists((dir / "missing").c_str()).GetCode(), NOT_FOUND);
  EXPECT_EQ(FileTool::DirExists((dir / "file/sub").c_str()).GetCode(), NOT_FOUND);
  EXPECT_EQ(FileTool::DirExists("").GetCode(), NOT_FOUND);
}

TEST(CreateDir, OneLevelOnly) {
  TempFolder dir;
  WriteFile(dir / "file", "x");
  EXPECT_NE(CreateDir(dir / "new"), 0);
  EXPECT_TRUE(fs::is_directory(dir.Path() / "new"));
  EXPECT_EQ(CreateDir(dir / "new"), 0);
  EXPECT_EQ(CreateDir(dir / "missing/child"), 0);
  EXPECT_FALSE(fs::exists(dir.Path() / "missing"));
  EXPECT_EQ(CreateDir(dir / "file"), 0);
  EXPECT_EQ(CreateDir(""), 0);
}

}  // namespace
}  // namespace ReZididAzi
