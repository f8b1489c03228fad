// A second UTF-8 coder, written for plainness rather than speed, that the
// fuzz targets hold the library's converter against. It judges a sequence by
// the range of code points its bytes can still reach, not by a table of lead
// bytes.
#ifndef REZIDIDAZI_FUZZ_REFERENCEUTF8_H
#define REZIDIDAZI_FUZZ_REFERENCEUTF8_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ReZididAzi::fuzz {

inline constexpr char32_t kReplacement = 0xFFFD;

// Scalar values: code points without the surrogates.
inline bool IsScalar(std::uint32_t c) {
  return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// The sequence length that a first byte announces; 0 for a byte that starts
// none (a continuation byte, or 0xF8 and above).
inline std::size_t AnnouncedLength(unsigned char b) {
  if ((b & 0x80) == 0x00) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 0;
}

inline bool IsContinuationByte(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// The smallest and largest code point that sequences of `length` bytes
// hold without an overlong form.
inline std::uint32_t LeastOfLength(std::size_t length) {
  constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  return kLeast[length];
}
inline std::uint32_t MostOfLength(std::size_t length) {
  constexpr std::uint32_t kMost[] = {0, 0x7F, 0x7FF, 0xFFFF, 0x10FFFF};
  return kMost[length];
}

// Whether the first `taken` bytes at `p` (a lead and continuation bytes)
// begin some well-formed sequence: the code points they can still reach,
// with every missing byte anything from 0x80 to 0xBF, include a scalar
// value of their length.
inline bool BeginsWellFormed(const unsigned char* p, std::size_t taken) {
  const std::size_t length = AnnouncedLength(p[0]);
  if (length == 0 || taken > length) return false;
  std::uint32_t bits = p[0] & (0x7Fu >> length);
  if (length == 1) bits = p[0];
  for (std::size_t i = 1; i < taken; ++i) {
    if (!IsContinuationByte(p[i])) return false;
    bits = bits << 6 | (p[i] & 0x3Fu);
  }
  const std::size_t missing = length - taken;
  std::uint32_t low = bits << (6 * missing);
  std::uint32_t high = low | ((1u << (6 * missing)) - 1);
  if (low < LeastOfLength(length)) low = LeastOfLength(length);
  if (high > MostOfLength(length)) high = MostOfLength(length);
  if (low > high) return false;
  // The surrogates form one block, so the range holds a scalar value
  // unless it lies wholly inside that block.
  return !(low >= 0xD800 && high <= 0xDFFF);
}

// Decodes every byte of `bytes`, NUL included: each well-formed sequence
// gives its code point, each maximal ill-formed subpart one U+FFFD.
inline std::u32string DecodeUtf8(std::string_view bytes) {
  std::u32string out;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size) {
    std::size_t taken = 1;
    while (i + taken < size && taken < 4 && BeginsWellFormed(p + i, taken + 1)) ++taken;
    const std::size_t length = AnnouncedLength(p[i]);
    if (length == taken && BeginsWellFormed(p + i, taken)) {
      std::uint32_t c = length == 1 ? p[i] : p[i] & (0x7Fu >> length);
      for (std::size_t k = 1; k < length; ++k) c = c << 6 | (p[i + k] & 0x3Fu);
      out.push_back(c);
    } else {
      out.push_back(kReplacement);
    }
    i += taken;
  }
  return out;
}

// Encodes code points as UTF-8; anything that is not a scalar value
// becomes U+FFFD.
inline std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (!IsScalar(c)) c = kReplacement;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Code points as wide units: one each where wchar_t has 32 bits, UTF-16
// where it has 16.
inline std::wstring ToWideUnits(std::u32string_view text) {
  std::wstring out;
  for (const char32_t c : text) {
    if (sizeof(wchar_t) == 2 && c > 0xFFFF) {
      out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<wchar_t>(c);
    }
  }
  return out;
}

// Wide units as code points: a UTF-32 unit as it stands, or UTF-16 with
// each unpaired surrogate left as it is (EncodeUtf8 replaces it).
inline std::u32string FromWideUnits(std::wstring_view units) {
  std::u32string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    std::uint32_t c = static_cast<std::uint32_t>(units[i]);
    if (sizeof(wchar_t) == 2) {
      c &= 0xFFFF;
      const bool high = c >= 0xD800 && c <= 0xDBFF;
      const std::uint32_t next = i + 1 < units.size() ? units[i + 1] & 0xFFFFu : 0;
      if (high && next >= 0xDC00 && next <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
        ++i;
      }
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace ReZididAzi::fuzz

#endif
