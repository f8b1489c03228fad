// FileTool::CopyFile2 and DirExists, and CreateDir: every failure reported,
// no data lost.
#include <ReZididAzi/FileTool.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "FileTestSupport.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "RefuseSyscall.h"
#endif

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

// Every pair names one file, through spellings, hard links or symbolic
// links on either side; a link the system refuses to make is left out.
TEST(CopyFile2, ACopyOntoItselfLosesNoData) {
  TempFolder dir;
  WriteFile(dir / "file", "precious");
  fs::create_directory(dir.Path() / "sub");
  const std::string file = dir / "file";
  std::vector<std::pair<std::string, std::string>> pairs = {
      {file, file},
      {file, (dir.Path() / "sub/../file").string()},
      {file, (dir.Path() / "./file").string()},
  };
  std::error_code noLink;
  fs::create_hard_link(file, dir.Path() / "hard", noLink);
  if (!noLink) pairs.insert(pairs.end(), {{file, dir / "hard"}, {dir / "hard", file}});
  fs::create_symlink(file, dir.Path() / "link", noLink);
  if (!noLink) {
    pairs.insert(pairs.end(),
                 {{file, dir / "link"}, {dir / "link", file}, {dir / "link", dir / "link"}});
  }
#if defined(_WIN32)
  pairs.insert(pairs.end(), {{file, dir / "FILE"},
                             {file, dir.Path().string() + "\\.\\file"},
                             {file, dir.Path().string() + "\\sub\\..\\FiLe"}});
#endif
  for (const auto& [source, destination] : pairs) {
    SCOPED_TRACE(source + " onto " + destination);
    EXPECT_EQ(Copy(source, destination), FILE_ERROR);
    EXPECT_EQ(ReadFile(file), "precious");
  }
}

#if !defined(_WIN32)

// The code of CopyFile2 in a child process, or kEndless when the child was
// still in the call after half a minute (waiting for the other end of a FIFO,
// or copying without end): the alarm ends it, and the suite goes on.
constexpr unsigned int kEndless = 0xFFFF;

unsigned int CopyInChild(const std::string& source, const std::string& destination) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(30);
    ::_exit(static_cast<int>(Copy(source, destination)));
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return kEndless;
  return WIFEXITED(status) ? static_cast<unsigned int>(WEXITSTATUS(status)) : kEndless;
}

TEST(CopyFile2, NeverWaitsForTheOtherEndOfAFifo) {
  TempFolder dir;
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  WriteFile(dir / "source", "data");
  // No writer: refused as a source, the destination not made.
  EXPECT_EQ(CopyInChild(fifo, dir / "out"), CANNOT_OPEN_FILE);
  EXPECT_FALSE(fs::exists(dir.Path() / "out"));
  // No reader: refused as a destination.
  EXPECT_EQ(CopyInChild(dir / "source", fifo), FILE_ERROR);
}

// A device has no end that a copy could reach; as a destination it takes
// what it is given.
TEST(CopyFile2, ADeviceIsADestinationButNoSource) {
  TempFolder dir;
  WriteFile(dir / "source", "data");
  // Into /dev/null first: an endless copy of /dev/zero fills nothing.
  ASSERT_EQ(CopyInChild("/dev/zero", "/dev/null"), CANNOT_OPEN_FILE);
  EXPECT_EQ(Copy("/dev/zero", dir / "zeros"), CANNOT_OPEN_FILE);
  EXPECT_FALSE(fs::exists(dir.Path() / "zeros"));
  // Not a copy onto itself: a device is no file to be emptied.
  EXPECT_EQ(Copy("/dev/null", "/dev/null"), CANNOT_OPEN_FILE);
  EXPECT_EQ(Copy(dir / "source", "/dev/null"), OK);
  EXPECT_EQ(ReadFile(dir / "source"), "data");
}

// ftruncate fails with EPERM from now on, in this process.
bool RefuseTruncation() {
  return rztest::RefuseSyscall(__NR_ftruncate, EPERM);
}

// A destination that is empty already, as a new one is, is not truncated:
// on ext4 a file truncated to nothing is written out as a whole when it is
// closed, which doubled the time of a large copy. In a child whose every
// ftruncate fails, only a destination that holds data needs one.
TEST(CopyFile2, TruncatesOnlyADestinationThatHoldsData) {
  struct Case {
    const char* destination;
    const char* content;  // null: no such file before the copy
    unsigned int code;
  };
  for (const Case& each : {Case{"new", nullptr, OK}, Case{"empty", "", OK},
                           Case{"longer", "older and longer content", FILE_ERROR}}) {
    TempFolder dir;
    WriteFile(dir / "source", "content");
    const std::string destination = dir / each.destination;
    if (each.content != nullptr) WriteFile(destination, each.content);
    const pid_t child = ::fork();
    if (child == 0) {
      if (!RefuseTruncation()) ::_exit(100);
      ::_exit(static_cast<int>(Copy(dir / "source", destination)));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "seccomp unavailable";
    EXPECT_EQ(static_cast<unsigned int>(WEXITSTATUS(status)), each.code) << each.destination;
    EXPECT_EQ(ReadFile(destination), each.code == OK ? "content" : each.content)
        << each.destination;
  }
}

// A copy of an empty file over an empty one still marks the destination
// modified, as creating or truncating it does: a stamp file refreshed by a
// copy must look new to whoever compares its time.
TEST(CopyFile2, AnEmptyCopyOntoAnEmptyFileMarksItModified) {
  TempFolder dir;
  WriteFile(dir / "source", "");
  WriteFile(dir / "stamp", "");
  const timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "stamp").c_str(), longAgo, 0), 0);
  EXPECT_EQ(Copy(dir / "source", dir / "stamp"), OK);
  struct stat after {};
  ASSERT_EQ(::stat((dir / "stamp").c_str(), &after), 0);
  EXPECT_GT(after.st_mtime, longAgo[1].tv_sec);
}

// Waits at most half a minute for a FIFO's end to be ready; false when it
// never was (the other side of the test gave up).
bool Ready(int fd, short events) {
  pollfd entry{fd, events, 0};
  return ::poll(&entry, 1, 30000) == 1;
}

bool WriteAll(int fd, const std::string& data) {
  for (size_t at = 0; at < data.size();) {
    if (!Ready(fd, POLLOUT)) return false;
    const ssize_t written = ::write(fd, data.data() + at, data.size() - at);
    if (written <= 0) return false;
    at += static_cast<size_t>(written);
  }
  return true;
}

std::string ReadExactly(int fd, size_t size) {
  std::string data(size, '\0');
  size_t at = 0;
  while (at < size && Ready(fd, POLLIN)) {
    const ssize_t got = ::read(fd, &data[at], size - at);
    if (got <= 0) break;
    at += static_cast<size_t>(got);
  }
  data.resize(at);
  return data;
}

// Waits until the FIFO holds nothing unread, for at most half a minute.
void WaitUntilDrained(int fd) {
  for (int round = 0; round < 3000; ++round) {
    int unread = 0;
    if (::ioctl(fd, FIONREAD, &unread) != 0 || unread == 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// A pattern larger than a pipe's buffer, so that the copy waits on the pipe.
std::string PipeContent() {
  std::string content(300000, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + i / 251);
  return content;
}

TEST(CopyFile2, CopiesFromAFifoWithAWriter) {
  TempFolder dir;
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Open for both, so that neither side waits: this end is the writer.
  const int writer = ::open(fifo.c_str(), O_RDWR);
  ASSERT_GE(writer, 0);
  const std::string content = PipeContent();
  unsigned int code = kEndless;
  std::thread copier([&] { code = Copy(fifo, dir / "copy"); });
  ASSERT_TRUE(WriteAll(writer, content));
  // The copy ends when the last writer goes, once it has read everything.
  WaitUntilDrained(writer);
  ::close(writer);
  copier.join();
  EXPECT_EQ(code, OK);
  EXPECT_EQ(ReadFile(dir / "copy"), content);
}

TEST(CopyFile2, CopiesIntoAFifoWithAReader) {
  TempFolder dir;
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string content = PipeContent();
  WriteFile(dir / "source", content);
  const int reader = ::open(fifo.c_str(), O_RDWR);
  ASSERT_GE(reader, 0);
  unsigned int code = kEndless;
  std::thread copier([&] { code = Copy(dir / "source", fifo); });
  const std::string received = ReadExactly(reader, content.size());
  copier.join();
  ::close(reader);
  EXPECT_EQ(code, OK);
  EXPECT_EQ(received, content);
}

// A reader that leaves in the middle fails the copy; it must not end the
// process through SIGPIPE.
TEST(CopyFile2, AReaderThatLeavesFailsTheCopyAndNotTheProcess) {
  TempFolder dir;
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  WritePattern(dir / "source", 4 << 20);
  const int reader = ::open(fifo.c_str(), O_RDWR);
  ASSERT_GE(reader, 0);
  unsigned int code = kEndless;
  std::thread copier([&] { code = Copy(dir / "source", fifo); });
  ReadExactly(reader, 1000);
  ::close(reader);
  copier.join();
  EXPECT_EQ(code, FILE_ERROR);
  sigset_t pending;
  ASSERT_EQ(::sigpending(&pending), 0);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

#else

TEST(CopyFile2, CopiesFromANamedPipe) {
  const std::wstring name = L"\\\\.\\pipe\\rz-copy-" + std::to_wstring(::GetCurrentProcessId());
  const HANDLE server = ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND,
                                           PIPE_TYPE_BYTE | PIPE_WAIT, 1, 65536, 65536, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  std::string content(300000, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + i / 251);
  std::thread writer([&] {
    const bool connected =
        ::ConnectNamedPipe(server, nullptr) || ::GetLastError() == ERROR_PIPE_CONNECTED;
    DWORD written = 0;
    for (size_t at = 0; connected && at < content.size(); at += written) {
      const DWORD piece = static_cast<DWORD>(std::min<size_t>(content.size() - at, 50000));
      if (!::WriteFile(server, content.data() + at, piece, &written, nullptr)) break;
    }
    // Closed, the writer ends the reader's input after the last byte.
    ::FlushFileBuffers(server);
    ::CloseHandle(server);
  });
  TempFolder dir;
  const std::string pipe(name.begin(), name.end());
  EXPECT_EQ(Copy(pipe, dir / "copy"), OK);
  writer.join();
  EXPECT_EQ(ReadFile(dir / "copy"), content);
}

TEST(CopyFile2, ADeviceIsADestinationButNoSource) {
  TempFolder dir;
  WriteFile(dir / "source", "data");
  EXPECT_EQ(Copy(dir / "source", "NUL"), OK);
  EXPECT_EQ(Copy("NUL", dir / "copy"), CANNOT_OPEN_FILE);
  EXPECT_FALSE(fs::exists(dir.Path() / "copy"));
}

#endif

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
