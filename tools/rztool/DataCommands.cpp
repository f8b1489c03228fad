// rztool md5, bf and lfsr: the data utilities.
#include <ReZididAzi/Blowfish.h>
#include <ReZididAzi/LFSR.h>
#include <ReZididAzi/MD5.h>

#include <array>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Arguments.h"
#include "Commands.h"
#include "ToolPlatform.h"

namespace rztool {
namespace {

namespace fs = std::filesystem;

// A stdio file closed with its owner; "-" is standard input to read and
// standard output to write, in binary mode.
class File {
 public:
  File(const std::string& path, const char* mode) : mOwned(path != "-") {
    if (mOwned) {
      mFile = OpenFile(path, mode);
    } else {
      mFile = mode[0] == 'r' ? stdin : stdout;
      UseBinary(mFile);
    }
  }
  ~File() {
    if (mOwned && mFile != nullptr) std::fclose(mFile);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  std::FILE* Get() const {
    return mFile;
  }
  // Closes now, so that a failed write shows; false on failure.
  bool Close() {
    const bool closed = mFile == nullptr || (mOwned ? std::fclose(mFile) : std::fflush(mFile)) == 0;
    mFile = nullptr;
    return closed;
  }

 private:
  std::FILE* mFile = nullptr;
  bool mOwned;
};

constexpr size_t kChunk = 64 * 1024;

void PrintFailure(const std::string& path) {
  std::fprintf(stderr, "rztool: %s: %s\n", path.c_str(), std::strerror(errno));
}

// The path of a UTF-8 word, for std::filesystem.
fs::path PathOf(const std::string& word) {
  return fs::u8path(word);
}

// Whether `path` is a regular file, or nothing yet: what a failed write
// leaves there may go.
bool IsFileOrNothing(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::status(PathOf(path), error);
  return !fs::exists(status) || fs::is_regular_file(status);
}

bool IsFifoOrDevice(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::status(PathOf(path), error);
  return fs::is_fifo(status) || fs::is_character_file(status) || fs::is_block_file(status);
}

// Where a file written through `path` lands: its links followed, also one
// that leads to nothing yet.
fs::path Destination(const std::string& path) {
  std::error_code error;
  fs::path place = fs::absolute(PathOf(path), error);
  for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(place, error)); ++hop) {
    const fs::path target = fs::read_symlink(place, error);
    if (error) break;
    place = place.parent_path() / target;
  }
  return place;
}

// The file that `path` opened for writing reaches, so that removing it
// removes what was written rather than a link to it; empty when that cannot
// be told.
fs::path WrittenFile(const std::string& path) {
  std::error_code error;
  fs::path file = fs::canonical(PathOf(path), error);
  return error ? fs::path() : file;
}

// The file must be closed: Windows removes no open file.
void RemovePartial(const fs::path& file) {
  std::error_code ignored;
  if (!file.empty()) fs::remove(file, ignored);
}

// md5sum's line: a name holding a backslash, a line feed or a carriage
// return is escaped, and the line then starts with a backslash.
void PrintDigestLine(const unsigned char* digest, const std::string& name) {
  std::string escaped;
  for (const char c : name) {
    if (c == '\\') {
      escaped += "\\\\";
    } else if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\r') {
      escaped += "\\r";
    } else {
      escaped += c;
    }
  }
  if (escaped != name) std::fputc('\\', stdout);
  for (size_t i = 0; i < ReZididAzi::MD5::kDigestSize; ++i) std::printf("%02x", digest[i]);
  std::printf("  %s\n", escaped.c_str());
}

bool DigestFile(const std::string& path) {
  File file(path, "rb");
  if (file.Get() == nullptr) {
    PrintFailure(path);
    return false;
  }
  ReZididAzi::MD5 md5;
  const ReZididAzi::Result started = md5.Init();
  if (!started.IsOK()) {
    std::fprintf(stderr, "rztool: no digest library: %s\n", started.GetCodeString());
    return false;
  }
  std::vector<unsigned char> chunk(kChunk);
  size_t got = 0;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), file.Get())) > 0) {
    md5.Update(chunk.data(), static_cast<uint32_t>(got));
  }
  if (std::ferror(file.Get()) != 0) {
    PrintFailure(path);
    return false;
  }
  md5.Final();
  PrintDigestLine(md5.GetDigest(), path);
  return true;
}

// Whether IN can be ciphered whole: a non-zero number of 8-byte blocks,
// since the cipher touches nothing otherwise.
bool IsWholeBlocks(const std::string& in) {
  std::error_code error;
  const uintmax_t size = fs::file_size(PathOf(in), error);
  if (error) {
    std::fprintf(stderr, "rztool: %s: %s\n", in.c_str(), error.message().c_str());
    return false;
  }
  if (size == 0 || size % 8 != 0) {
    std::fprintf(stderr, "rztool: %s: %ju bytes, not whole 8-byte blocks; nothing ciphered\n",
                 in.c_str(), size);
    return false;
  }
  return true;
}

// The password of bf: BEL and the prompt on the terminal (on standard error
// when standard input is none), then one line of standard input, not echoed
// on a terminal. The cipher keys from at most 56 characters typed at a
// prompt. The buffer is wiped when the object goes.
class Password {
 public:
  static constexpr size_t kLongest = 56;
  enum class Typed { kGiven, kEmpty, kTooLong };

  Password() = default;
  ~Password() {
    volatile char* bytes = mBuffer.data();
    for (size_t i = 0; i < mBuffer.size(); ++i) bytes[i] = '\0';
  }
  Password(const Password&) = delete;
  Password& operator=(const Password&) = delete;

  Typed Ask() {
    const QuietTerminal terminal;
    std::fputs("\aEnter your password: ", terminal.Prompt());
    std::fflush(terminal.Prompt());
    size_t length = 0;
    for (int c = std::fgetc(stdin); c != EOF && c != '\n'; c = std::fgetc(stdin)) {
      if (length < mBuffer.size() - 1) mBuffer[length] = static_cast<char>(c);
      ++length;
    }
    mBuffer[length < mBuffer.size() ? length : mBuffer.size() - 1] = '\0';
    // The line end typed was not echoed either.
    if (terminal.IsTerminal()) std::fputc('\n', terminal.Prompt());
    if (length > kLongest) return Typed::kTooLong;
    return length == 0 ? Typed::kEmpty : Typed::kGiven;
  }
  const char* Text() const {
    return mBuffer.data();
  }

 private:
  std::array<char, kLongest + 2> mBuffer{};
};

// OUT, checked before the password is asked: refused when it is IN itself
// (under another spelling or link too), since writing it would destroy IN
// before it is read; tried for writing, so that a folder that takes no file
// shows before anyone types, and left as it was. It is opened (created or
// truncated) only once ciphering starts, and what was written goes again on
// failure.
class Output {
 public:
  Output() = default;
  ~Output() {
    if (mFile != nullptr && mFile != stdout) std::fclose(mFile);
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  bool Check(const std::string& in, const std::string& out) {
    mPath = out;
    if (out == "-") {
      // Appended to, IN would be read back as it grows, until the disk is full.
      if (!StandardOutputIs(in)) return true;
      std::fprintf(stderr, "rztool: standard output is %s itself; nothing ciphered\n", in.c_str());
      return false;
    }
    std::error_code error;
    const bool existed = fs::exists(PathOf(out), error);
    if (existed && fs::equivalent(PathOf(in), PathOf(out), error)) {
      std::fprintf(stderr, "rztool: %s is %s itself; nothing ciphered\n", out.c_str(), in.c_str());
      return false;
    }
    // A FIFO or a device is not tried: opening and closing a FIFO would end
    // its reader, or wait for one, before anyone types.
    if (IsFifoOrDevice(out)) return true;
    // Appending neither truncates nor needs read access.
    std::FILE* probe = OpenFile(out, "ab");
    if (probe == nullptr) {
      PrintFailure(out);
      return false;
    }
    const fs::path made = existed ? fs::path() : WrittenFile(out);
    std::fclose(probe);
    RemovePartial(made);
    return true;
  }
  // Opens OUT for the first block: a regular file is created or truncated.
  bool Start() {
    const bool removable = mPath != "-" && IsFileOrNothing(mPath);
    if (mPath == "-") {
      mFile = stdout;
      UseBinary(mFile);
    } else {
      mFile = OpenFile(mPath, "wb");
    }
    if (mFile != nullptr && removable) mWritten = WrittenFile(mPath);
    return mFile != nullptr;
  }
  std::FILE* Get() const {
    return mFile;
  }
  bool Close() {
    const bool closed = mFile == stdout ? std::fflush(mFile) == 0 : std::fclose(mFile) == 0;
    mFile = nullptr;
    return closed;
  }
  // After a failure: what was begun goes.
  void Discard() {
    if (mFile != nullptr && mFile != stdout) std::fclose(mFile);
    mFile = nullptr;
    RemovePartial(mWritten);
  }

 private:
  std::string mPath;
  std::FILE* mFile = nullptr;
  // The regular file that OUT reaches, to remove after a failure; empty for
  // none.
  fs::path mWritten;
};

// The whole of IN through the cipher of `handle` into OUT, chunk by chunk:
// blocks are independent, so chunks of whole blocks cipher as one buffer.
int CipherFile(int handle, bool encrypt, const std::string& in, Output& out,
               const std::string& outPath) {
  File from(in, "rb");
  if (from.Get() == nullptr) {
    PrintFailure(in);
    return 1;
  }
  if (!out.Start()) {
    PrintFailure(outPath);
    return 1;
  }
  std::vector<unsigned char> chunk(kChunk);
  size_t got = 0;
  bool written = true;
  while (written && (got = std::fread(chunk.data(), 1, chunk.size(), from.Get())) > 0) {
    const uint32_t length = static_cast<uint32_t>(got);
    encrypt ? Encode(handle, chunk.data(), length) : Decode(handle, chunk.data(), length);
    written = std::fwrite(chunk.data(), 1, got, out.Get()) == got;
  }
  const bool readFailed = std::ferror(from.Get()) != 0;
  if (readFailed || !written || !out.Close()) {
    PrintFailure(readFailed ? in : outPath);
    out.Discard();
    return 1;
  }
  return 0;
}

// A whole number of pattern periods: every such chunk of a pattern is the
// same, so a long pattern is made, or checked, one chunk at a time.
constexpr size_t kPeriodChunk = 65535 * 16;

// Whether `size` bytes fit where OUT goes: the room that the file system of
// the file OUT leads to (through links too) has for this user, with what
// that file holds now (it is replaced). A device or pipe takes what it
// takes.
bool Fits(const std::string& out, uint64_t size) {
  if (out == "-" || !IsFileOrNothing(out)) return true;
  const fs::path path = Destination(out);
  std::error_code error;
  const fs::space_info room = fs::space(path.parent_path(), error);
  if (error) return true;
  uintmax_t free = room.available;
  const uintmax_t held = fs::file_size(path, error);
  if (!error) free += held;
  if (size <= free) return true;
  std::fprintf(stderr,
               "rztool: %s: %" PRIu64
               " bytes do not fit, its file system has %ju bytes free; "
               "nothing written\n",
               out.c_str(), size, free);
  return false;
}

int GeneratePattern(const Args& args) {
  std::string why;
  const auto size = ParseUnsigned(args[1], UINT64_MAX, why);
  if (!size) return Refuse(why);
  const auto start = ParseUnsigned(args[2], 0xFF, why);
  if (!start) return Refuse(why);
  const std::string& out = args[3];
  if (!Fits(out, *size)) return 1;
  const bool removable = out != "-" && IsFileOrNothing(out);
  File to(out, "wb");
  if (to.Get() == nullptr) {
    PrintFailure(out);
    return 1;
  }
  const fs::path written = removable ? WrittenFile(out) : fs::path();
  std::vector<unsigned char> chunk(kPeriodChunk);
  ReZididAzi::LFSR::Generate(chunk.data(), chunk.size(), static_cast<uint8_t>(*start));
  for (uint64_t left = *size; left > 0;) {
    const size_t piece = left < chunk.size() ? static_cast<size_t>(left) : chunk.size();
    if (std::fwrite(chunk.data(), 1, piece, to.Get()) != piece) break;
    left -= piece;
  }
  const bool writeFailed = std::ferror(to.Get()) != 0;
  const int writeError = errno;
  const bool closed = to.Close();
  if (writeFailed || !closed) {
    if (writeFailed) errno = writeError;
    PrintFailure(out);
    // A pattern cut short is no pattern of SIZE bytes.
    RemovePartial(written);
    return 1;
  }
  return 0;
}

int ValidatePattern(const std::string& path) {
  File from(path, "rb");
  if (from.Get() == nullptr) {
    PrintFailure(path);
    return 1;
  }
  std::vector<unsigned char> first(kPeriodChunk);
  const size_t head = std::fread(first.data(), 1, first.size(), from.Get());
  bool pattern = ReZididAzi::LFSR::Validate(first.data(), head);
  uint64_t total = head;
  std::vector<unsigned char> chunk(kPeriodChunk);
  size_t got = 0;
  while (pattern && (got = std::fread(chunk.data(), 1, chunk.size(), from.Get())) > 0) {
    pattern = std::memcmp(chunk.data(), first.data(), got) == 0;
    total += got;
  }
  if (std::ferror(from.Get()) != 0) {
    PrintFailure(path);
    return 1;
  }
  if (!pattern) {
    std::printf("%s: not a pattern\n", path.c_str());
    return 1;
  }
  if (total == 0) {
    std::printf("%s: a pattern (empty)\n", path.c_str());
  } else {
    std::printf("%s: a pattern of %ju bytes, start 0x%02X\n", path.c_str(),
                static_cast<uintmax_t>(total), first[0]);
  }
  return 0;
}

}  // namespace

int RunMd5(const Args& args) {
  const Args paths = args.empty() ? Args{"-"} : args;
  bool all = true;
  for (const std::string& path : paths) all = DigestFile(path) && all;
  return all ? 0 : 1;
}

int RunBf(const Args& args) {
  if (args[0] != "encrypt" && args[0] != "decrypt") {
    return Refuse("bf takes encrypt or decrypt, given " + args[0]);
  }
  if (!IsWholeBlocks(args[1])) return 1;
  Output out;
  if (!out.Check(args[1], args[2])) return 1;
  Password password;
  switch (password.Ask()) {
    case Password::Typed::kGiven:
      break;
    case Password::Typed::kEmpty:
      std::fprintf(stderr, "rztool: no password given; nothing ciphered\n");
      return 1;
    case Password::Typed::kTooLong:
      std::fprintf(stderr, "rztool: the password is longer than %zu characters; nothing ciphered\n",
                   Password::kLongest);
      return 1;
  }
  const int handle = CreateBF(password.Text());
  const int code = CipherFile(handle, args[0] == "encrypt", args[1], out, args[2]);
  DeleteBF(handle);
  return code;
}

int RunLfsr(const Args& args) {
  if (args[0] == "generate" && args.size() == 4) return GeneratePattern(args);
  if (args[0] == "validate" && args.size() == 2) return ValidatePattern(args[1]);
  return Refuse("lfsr takes generate SIZE START OUT or validate FILE");
}

}  // namespace rztool
