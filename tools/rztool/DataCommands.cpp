// rztool md5, bf and lfsr: the data utilities.
#include <ReZididAzi/Blowfish.h>
#include <ReZididAzi/LFSR.h>
#include <ReZididAzi/MD5.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Arguments.h"
#include "Commands.h"

namespace rztool {
namespace {

// A stdio file closed with its owner; "-" is standard input.
class File {
 public:
  File(const std::string& path, const char* mode)
      : mFile(path == "-" ? stdin : std::fopen(path.c_str(), mode)), mOwned(path != "-") {}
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
    const bool closed = !mOwned || mFile == nullptr || std::fclose(mFile) == 0;
    mFile = nullptr;
    return closed;
  }

 private:
  std::FILE* mFile;
  bool mOwned;
};

constexpr size_t kChunk = 64 * 1024;

void PrintFailure(const std::string& path) {
  std::fprintf(stderr, "rztool: %s: %s\n", path.c_str(), std::strerror(errno));
}

// md5sum's line: a name holding a backslash, a line feed or a carriage return
// is escaped, and the line then starts with a backslash.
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
  const uintmax_t size = std::filesystem::file_size(in, error);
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

// Whether the cipher of `handle` is keyed: an unkeyed one (the prompt met the
// end of input, or an empty line) enciphers as the initial tables do.
bool IsKeyed(int handle) {
  unsigned char keyed[8] = {};
  unsigned char unkeyed[8] = {};
  Encode(handle, keyed, sizeof keyed);
  Blowfish().Encrypt(unkeyed, sizeof unkeyed);
  return std::memcmp(keyed, unkeyed, sizeof keyed) != 0;
}

// The whole of IN through the cipher of `handle` into OUT, chunk by chunk:
// blocks are independent, so chunks of whole blocks cipher as one buffer.
int CipherFile(int handle, bool encrypt, const std::string& in, const std::string& out) {
  File from(in, "rb");
  File to(out, "wb");
  if (from.Get() == nullptr || to.Get() == nullptr) {
    PrintFailure(from.Get() == nullptr ? in : out);
    return 1;
  }
  std::vector<unsigned char> chunk(kChunk);
  size_t got = 0;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), from.Get())) > 0) {
    const uint32_t length = static_cast<uint32_t>(got);
    encrypt ? Encode(handle, chunk.data(), length) : Decode(handle, chunk.data(), length);
    if (std::fwrite(chunk.data(), 1, got, to.Get()) != got) break;
  }
  if (std::ferror(from.Get()) != 0 || std::ferror(to.Get()) != 0 || !to.Close()) {
    PrintFailure(std::ferror(from.Get()) != 0 ? in : out);
    return 1;
  }
  return 0;
}

// A whole number of pattern periods: every such chunk of a pattern is the
// same, so a long pattern is made, or checked, one chunk at a time.
constexpr size_t kPeriodChunk = 65535 * 16;

int GeneratePattern(const Args& args) {
  std::string why;
  const auto size = ParseUnsigned(args[1], UINT64_MAX, why);
  if (!size) return Refuse(why);
  const auto start = ParseUnsigned(args[2], 0xFF, why);
  if (!start) return Refuse(why);
  File to(args[3], "wb");
  if (to.Get() == nullptr) {
    PrintFailure(args[3]);
    return 1;
  }
  std::vector<unsigned char> chunk(kPeriodChunk);
  ReZididAzi::LFSR::Generate(chunk.data(), chunk.size(), static_cast<uint8_t>(*start));
  for (uint64_t left = *size; left > 0;) {
    const size_t piece = left < chunk.size() ? static_cast<size_t>(left) : chunk.size();
    if (std::fwrite(chunk.data(), 1, piece, to.Get()) != piece) break;
    left -= piece;
  }
  if (std::ferror(to.Get()) != 0 || !to.Close()) {
    PrintFailure(args[3]);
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
  // The password comes from the prompt.
  const int handle = CreateBF(nullptr);
  int code = 1;
  if (IsKeyed(handle)) {
    code = CipherFile(handle, args[0] == "encrypt", args[1], args[2]);
  } else {
    // The prompt asks again after a line over 56 characters, so piped input
    // that holds only such lines ends unkeyed too.
    std::fprintf(stderr,
                 "rztool: no password given (a password holds 1 to 56 characters); "
                 "nothing ciphered\n");
  }
  DeleteBF(handle);
  return code;
}

int RunLfsr(const Args& args) {
  if (args[0] == "generate" && args.size() == 4) return GeneratePattern(args);
  if (args[0] == "validate" && args.size() == 2) return ValidatePattern(args[1]);
  return Refuse("lfsr takes generate SIZE START OUT or validate FILE");
}

}  // namespace rztool
