#include "string/Utf8.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>

namespace ReZididAzi::detail {
namespace {

using Byte = unsigned char;

constexpr char32_t kReplacement = 0xFFFD;

// Texts shorter than this many units convert on the stack.
constexpr std::size_t kScratchUnits = 4096;

// The most UTF-8 bytes one wide unit can turn into: four for a UTF-32 unit,
// three for a UTF-16 unit (a pair of units makes four).
constexpr std::size_t kMaxBytesPerUnit = sizeof(wchar_t) >= 4 ? 4 : 3;

// ASCII runs are copied this many units at a time.
constexpr std::size_t kBlock = 16;

// ---------------------------------------------------------------------------
// Code points, independent of the width of wchar_t.

// What the first byte of a sequence says: its length and the range of its
// second byte. The ranges leave out overlong forms (E0 80..9F, F0 80..8F),
// encoded surrogates (ED A0..BF) and values above U+10FFFF (F4 90..BF);
// C0, C1 and F5..FF never start a sequence.
struct Lead {
  std::uint8_t length;  // 0: not a first byte
  Byte low;
  Byte high;
};

constexpr Lead ClassifyLead(unsigned int b) {
  if (b < 0x80) return {1, 0, 0};
  if (b < 0xC2) return {0, 0, 0};
  if (b < 0xE0) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b < 0xF0) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b < 0xF4) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

constexpr std::array<Lead, 256> MakeLeadTable() {
  std::array<Lead, 256> table{};
  for (unsigned int b = 0; b < 256; ++b) table[b] = ClassifyLead(b);
  return table;
}

constexpr std::array<Lead, 256> kLeads = MakeLeadTable();

bool IsContinuation(Byte b) {
  return (b & 0xC0u) == 0x80u;
}

unsigned int Payload(Byte b) {
  return b & 0x3Fu;
}

// Decodes the sequence that starts with the non-ASCII byte at `p`. An
// ill-formed one gives U+FFFD for its maximal subpart: the longest prefix of
// a well-formed sequence, at least one byte. Returns where the next begins.
const Byte* DecodeSequence(const Byte* p, const Byte* end, char32_t& cp) {
  const Byte lead = p[0];
  const Lead info = kLeads[lead];
  const auto left = static_cast<std::size_t>(end - p);
  cp = kReplacement;
  if (info.length == 0 || left < 2 || p[1] < info.low || p[1] > info.high) return p + 1;
  if (info.length == 2) {
    cp = static_cast<char32_t>((lead & 0x1Fu) << 6 | Payload(p[1]));
    return p + 2;
  }
  if (left < 3 || !IsContinuation(p[2])) return p + 2;
  if (info.length == 3) {
    cp = static_cast<char32_t>((lead & 0x0Fu) << 12 | Payload(p[1]) << 6 | Payload(p[2]));
    return p + 3;
  }
  if (left < 4 || !IsContinuation(p[3])) return p + 3;
  cp = static_cast<char32_t>((lead & 0x07u) << 18 | Payload(p[1]) << 12 | Payload(p[2]) << 6 |
                             Payload(p[3]));
  return p + 4;
}

// Writes a scalar value as UTF-8; returns the end of what was written.
char* EncodeCodePoint(char32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return out + 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | cp >> 6);
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return out + 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | cp >> 12);
    out[1] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return out + 3;
  }
  out[0] = static_cast<char>(0xF0 | cp >> 18);
  out[1] = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
  out[2] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return out + 4;
}

bool IsSurrogate(std::uint32_t c) {
  return c - 0xD800u < 0x800u;
}

// ---------------------------------------------------------------------------
// Wide units: the only part that knows the width of wchar_t.

// Writes one scalar value as wide units.
wchar_t* PutWide(char32_t cp, wchar_t* out) {
  if constexpr (sizeof(wchar_t) >= 4) {
    out[0] = static_cast<wchar_t>(cp);
    return out + 1;
  } else {
    if (cp < 0x10000) {
      out[0] = static_cast<wchar_t>(cp);
      return out + 1;
    }
    const char32_t offset = cp - 0x10000;
    out[0] = static_cast<wchar_t>(0xD800 + (offset >> 10));
    out[1] = static_cast<wchar_t>(0xDC00 + (offset & 0x3FF));
    return out + 2;
  }
}

// Reads one scalar value from wide text; a lone surrogate or a value above
// U+10FFFF (a negative wchar_t included) gives U+FFFD.
char32_t TakeWide(const wchar_t*& p, const wchar_t* end) {
  if constexpr (sizeof(wchar_t) >= 4) {
    const auto c = static_cast<std::uint32_t>(*p++);
    return IsSurrogate(c) || c > 0x10FFFFu ? kReplacement : c;
  } else {
    const auto c = static_cast<std::uint32_t>(static_cast<std::uint16_t>(*p++));
    if (!IsSurrogate(c)) return c;
    if (c < 0xDC00u && p != end) {
      const auto low = static_cast<std::uint32_t>(static_cast<std::uint16_t>(*p));
      if (low - 0xDC00u < 0x400u) {
        ++p;
        return 0x10000u + ((c - 0xD800u) << 10) + (low - 0xDC00u);
      }
    }
    return kReplacement;
  }
}

std::uint32_t WideUnit(wchar_t c) {
  if constexpr (sizeof(wchar_t) >= 4) {
    return static_cast<std::uint32_t>(c);
  } else {
    return static_cast<std::uint16_t>(c);
  }
}

// ---------------------------------------------------------------------------
// The loops.

bool IsAsciiBlock(const Byte* p) {
  std::uint64_t first;
  std::uint64_t second;
  std::memcpy(&first, p, sizeof first);
  std::memcpy(&second, p + sizeof first, sizeof second);
  return ((first | second) & 0x8080808080808080u) == 0;
}

bool IsAsciiBlock(const wchar_t* p) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < kBlock; ++i) bits |= WideUnit(p[i]);
  return bits < 0x80u;
}

// [p, end) holds no NUL; `out` has room for one unit per byte.
wchar_t* Decode(const Byte* p, const Byte* const end, wchar_t* out) {
  while (p != end) {
    if (*p < 0x80) {
      while (static_cast<std::size_t>(end - p) >= kBlock && IsAsciiBlock(p)) {
        Byte block[kBlock];
        std::memcpy(block, p, kBlock);
        for (std::size_t i = 0; i < kBlock; ++i) out[i] = static_cast<wchar_t>(block[i]);
        p += kBlock;
        out += kBlock;
      }
      while (p != end && *p < 0x80) *out++ = static_cast<wchar_t>(*p++);
      continue;
    }
    char32_t cp;
    p = DecodeSequence(p, end, cp);
    out = PutWide(cp, out);
  }
  return out;
}

// [p, end) holds no NUL; `out` has room for kMaxBytesPerUnit bytes per unit.
char* Encode(const wchar_t* p, const wchar_t* const end, char* out) {
  while (p != end) {
    if (WideUnit(*p) < 0x80) {
      while (static_cast<std::size_t>(end - p) >= kBlock && IsAsciiBlock(p)) {
        for (std::size_t i = 0; i < kBlock; ++i) out[i] = static_cast<char>(p[i]);
        p += kBlock;
        out += kBlock;
      }
      while (p != end && WideUnit(*p) < 0x80) *out++ = static_cast<char>(*p++);
      continue;
    }
    out = EncodeCodePoint(TakeWide(p, end), out);
  }
  return out;
}

std::size_t LengthToNul(const char* text, std::size_t size) {
  const void* nul = std::memchr(text, 0, size);
  return nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : size;
}

std::size_t LengthToNul(const wchar_t* text, std::size_t size) {
  const wchar_t* nul = std::wmemchr(text, L'\0', size);
  return nul != nullptr ? static_cast<std::size_t>(nul - text) : size;
}

}  // namespace

void Utf8ToWide(const char* text, std::size_t size, std::wstring& out) {
  if (size == 0) {
    out.clear();
    return;
  }
  size = LengthToNul(text, size);
  const auto* in = reinterpret_cast<const Byte*>(text);
  // A byte never makes more than one unit.
  if (size < kScratchUnits) {
    wchar_t scratch[kScratchUnits];
    const wchar_t* last = Decode(in, in + size, scratch);
    out.assign(scratch, static_cast<std::size_t>(last - scratch));
  } else {
    const std::unique_ptr<wchar_t[]> scratch(new wchar_t[size]);
    const wchar_t* last = Decode(in, in + size, scratch.get());
    out.assign(scratch.get(), static_cast<std::size_t>(last - scratch.get()));
  }
}

void WideToUtf8(const wchar_t* text, std::size_t size, std::string& out) {
  if (size == 0) {
    out.clear();
    return;
  }
  size = LengthToNul(text, size);
  if (size < kScratchUnits) {
    char scratch[kScratchUnits * kMaxBytesPerUnit];
    const char* last = Encode(text, text + size, scratch);
    out.assign(scratch, static_cast<std::size_t>(last - scratch));
  } else {
    const std::unique_ptr<char[]> scratch(new char[size * kMaxBytesPerUnit]);
    const char* last = Encode(text, text + size, scratch.get());
    out.assign(scratch.get(), static_cast<std::size_t>(last - scratch.get()));
  }
}

std::wstring Utf8ToWide(const char* text, std::size_t size) {
  std::wstring out;
  Utf8ToWide(text, size, out);
  return out;
}

std::string WideToUtf8(const wchar_t* text, std::size_t size) {
  std::string out;
  WideToUtf8(text, size, out);
  return out;
}

}  // namespace ReZididAzi::detail
