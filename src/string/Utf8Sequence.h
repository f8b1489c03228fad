// One sequence at a time: the coder's rules for a single character, shared
// by every path of the converter. Whatever a vector path does not take whole
// passes through these functions, so that ill-formed text is replaced the
// same way on every path.
#ifndef REZIDIDAZI_SRC_STRING_UTF8SEQUENCE_H
#define REZIDIDAZI_SRC_STRING_UTF8SEQUENCE_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace ReZididAzi::detail::utf8 {

using Byte = unsigned char;

inline constexpr char32_t kReplacement = 0xFFFD;

// The most UTF-8 bytes one wide unit can turn into: four for a UTF-32 unit,
// three for a UTF-16 unit (a pair of units makes four).
inline constexpr std::size_t kMaxBytesPerUnit = sizeof(wchar_t) >= 4 ? 4 : 3;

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

inline constexpr std::array<Lead, 256> kLeads = MakeLeadTable();

inline bool IsContinuation(Byte b) {
  return (b & 0xC0u) == 0x80u;
}

inline unsigned int Payload(Byte b) {
  return b & 0x3Fu;
}

// Decodes the sequence that starts with the non-ASCII byte at `p`. An
// ill-formed one gives U+FFFD for its maximal subpart: the longest prefix of
// a well-formed sequence, at least one byte. Returns where the next begins.
inline const Byte* DecodeSequence(const Byte* p, const Byte* end, char32_t& cp) {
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

inline bool IsSurrogate(std::uint32_t c) {
  return c - 0xD800u < 0x800u;
}

// Writes a code point as UTF-8, or U+FFFD for a surrogate or a value above
// U+10FFFF; returns the end of what was written. The checks sit in the
// branches of the longer forms, so ASCII and two-byte text pass few tests.
inline char* EncodeCodePoint(std::uint32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return out + 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | cp >> 6);
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return out + 2;
  }
  if (cp < 0x10000 || cp > 0x10FFFF) {
    if (cp > 0xFFFF || IsSurrogate(cp)) cp = kReplacement;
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

// ---------------------------------------------------------------------------
// Wide units: the only part that knows the width of wchar_t.

// Writes one scalar value as wide units.
inline wchar_t* PutWide(char32_t cp, wchar_t* out) {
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

inline std::uint32_t WideUnit(wchar_t c) {
  if constexpr (sizeof(wchar_t) >= 4) {
    return static_cast<std::uint32_t>(c);
  } else {
    return static_cast<std::uint16_t>(c);
  }
}

// Reads one code point from wide text: a UTF-32 unit as it stands (a
// negative wchar_t reads as a value above U+10FFFF), or a UTF-16 unit or
// surrogate pair. A surrogate outside a pair stays a surrogate; the encoder
// replaces it.
inline std::uint32_t TakeWide(const wchar_t*& p, const wchar_t* end) {
  const std::uint32_t c = WideUnit(*p++);
  if constexpr (sizeof(wchar_t) < 4) {
    if (c - 0xD800u < 0x400u && p != end) {
      const std::uint32_t low = WideUnit(*p);
      if (low - 0xDC00u < 0x400u) {
        ++p;
        return 0x10000u + ((c - 0xD800u) << 10) + (low - 0xDC00u);
      }
    }
  }
  return c;
}

// Decodes one character at `p`, ASCII or not; returns where the next begins.
inline const Byte* DecodeOne(const Byte* p, const Byte* end, wchar_t*& out) {
  if (*p < 0x80) {
    *out++ = static_cast<wchar_t>(*p);
    return p + 1;
  }
  char32_t cp;
  p = DecodeSequence(p, end, cp);
  out = PutWide(cp, out);
  return p;
}

}  // namespace ReZididAzi::detail::utf8

#endif
