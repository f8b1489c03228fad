/*
 * Builds the object name in the caller's fixed buffer, first by spelling the name out and, if that
 * overflows, again from the start with a hash. Both forms and the check on folder entries take
 * their prefix from one function, so they agree on whose object it is.
 */
#include "platform/posix/SharedObjectName.h"

#include <cstdio>
#include <cstring>

#include "platform/posix/Sha256.h"

namespace ReZididAzi::platform {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr char kEscape = '_';
constexpr char kHashMark = '~';

bool StandsForItself(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '.' || byte == '-';
}

// Appends to a fixed buffer; remembers when something did not fit.
class NameWriter {
 public:
  explicit NameWriter(char (&out)[kSharedNameCapacity]) : mOut(out) {}

  void Put(char c) {
    // One byte stays back for the NUL that follows each character, so the buffer is a valid string
    // after every step.
    if (mSize + 1 >= kSharedNameCapacity) {
      mOverflow = true;
      return;
    }
    mOut[mSize++] = c;
    mOut[mSize] = '\0';
  }
  void Put(const char* text) {
    for (; *text != '\0'; ++text) Put(*text);
  }
  void PutHex(unsigned char byte) {
    Put(kHexDigits[byte >> 4]);
    Put(kHexDigits[byte & 0x0F]);
  }
  bool Overflow() const {
    return mOverflow;
  }

 private:
  char (&mOut)[kSharedNameCapacity];
  size_t mSize = 0;
  bool mOverflow = false;
};

// Room for the longest 64-bit uid: 4 characters, 20 digits, the dot and the NUL make 26.
constexpr size_t kPrefixCapacity = 32;

void SpellPrefix(unsigned long uid, char (&prefix)[kPrefixCapacity]) {
  std::snprintf(prefix, sizeof prefix, "/rz.%lu.", uid);
}

void PutPrefix(NameWriter& writer, unsigned long uid) {
  char prefix[kPrefixCapacity];
  SpellPrefix(uid, prefix);
  writer.Put(prefix);
}

}  // namespace

bool MapSharedObjectName(const char* name, unsigned long uid, char (&out)[kSharedNameCapacity]) {
  out[0] = '\0';
  if (name == nullptr) return false;

  NameWriter spelled(out);
  PutPrefix(spelled, uid);
  // For uid 1000, "a/b" becomes "/rz.1000.a_2Fb". The loop ends at the first byte that does not
  // fit.
  for (const char* at = name; *at != '\0' && !spelled.Overflow(); ++at) {
    const auto byte = static_cast<unsigned char>(*at);
    if (StandsForItself(byte)) {
      spelled.Put(*at);
    } else {
      spelled.Put(kEscape);
      spelled.PutHex(byte);
    }
  }
  if (!spelled.Overflow()) return true;

  uint8_t digest[kSha256Size];
  Sha256(name, std::strlen(name), digest);
  // The new writer starts at offset 0 and overwrites the cut spelling.
  NameWriter hashed(out);
  PutPrefix(hashed, uid);
  hashed.Put(kHashMark);
  for (const uint8_t byte : digest) hashed.PutHex(byte);
  return !hashed.Overflow();
}

bool IsSharedObjectNameOf(const char* entry, unsigned long uid) {
  char prefix[kPrefixCapacity];
  // The prefix ends in a dot, so uid 100 does not match an entry that begins with "rz.1000.".
  SpellPrefix(uid, prefix);
  // The entry is a file of the shared folder: the name without its '/'.
  return entry != nullptr && std::strncmp(entry, prefix + 1, std::strlen(prefix + 1)) == 0;
}

}  // namespace ReZididAzi::platform
