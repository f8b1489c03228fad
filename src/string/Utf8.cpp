#include "string/Utf8.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <cwchar>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif
#endif

#include "string/TextChunks.h"

namespace ReZididAzi::detail {
namespace {

using Byte = unsigned char;

constexpr char32_t kReplacement = 0xFFFD;

// Texts shorter than this many units convert on the stack.
constexpr std::size_t kScratchUnits = 4096;

// The most UTF-8 bytes one wide unit can turn into: four for a UTF-32 unit,
// three for a UTF-16 unit (a pair of units makes four).
constexpr std::size_t kMaxBytesPerUnit = sizeof(wchar_t) >= 4 ? 4 : 3;

// ASCII runs are converted this many units at a time.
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

bool IsSurrogate(std::uint32_t c) {
  return c - 0xD800u < 0x800u;
}

// Writes a code point as UTF-8, or U+FFFD for a surrogate or a value above
// U+10FFFF; returns the end of what was written. The checks sit in the
// branches of the longer forms, so ASCII and two-byte text pass few tests.
char* EncodeCodePoint(std::uint32_t cp, char* out) {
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

std::uint32_t WideUnit(wchar_t c) {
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
std::uint32_t TakeWide(const wchar_t*& p, const wchar_t* end) {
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

// ---------------------------------------------------------------------------
// ASCII blocks: kBlock units converted at once. Each kernel converts a whole
// block, whatever it holds, and returns how many of its leading units are
// ASCII; the caller keeps only those, and the units after them are written
// again by the following steps. The output areas are sized so that a whole
// block always fits.

#if defined(__SSE2__) || defined(_M_X64)

unsigned int LowestSetBit(unsigned int mask) {
#if defined(_MSC_VER) && !defined(__clang__)
  unsigned long index;
  _BitScanForward(&index, mask);
  return index;
#else
  return static_cast<unsigned int>(__builtin_ctz(mask));
#endif
}

// `mask` has a bit set for every non-ASCII unit of the block.
std::size_t AsciiPrefix(int mask) {
  return mask == 0 ? kBlock : LowestSetBit(static_cast<unsigned int>(mask));
}

std::size_t WidenAsciiBlock(const Byte* p, wchar_t* out) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_unpacklo_epi8(bytes, zero);
  const __m128i high = _mm_unpackhi_epi8(bytes, zero);
  auto* target = reinterpret_cast<__m128i*>(out);
  if constexpr (sizeof(wchar_t) >= 4) {
    _mm_storeu_si128(target, _mm_unpacklo_epi16(low, zero));
    _mm_storeu_si128(target + 1, _mm_unpackhi_epi16(low, zero));
    _mm_storeu_si128(target + 2, _mm_unpacklo_epi16(high, zero));
    _mm_storeu_si128(target + 3, _mm_unpackhi_epi16(high, zero));
  } else {
    _mm_storeu_si128(target, low);
    _mm_storeu_si128(target + 1, high);
  }
  return AsciiPrefix(_mm_movemask_epi8(bytes));
}

std::size_t NarrowAsciiBlock(const wchar_t* p, char* out) {
  const auto* source = reinterpret_cast<const __m128i*>(p);
  const __m128i zero = _mm_setzero_si128();
  __m128i bytes;
  __m128i ascii;  // 0xFF per ASCII unit
  if constexpr (sizeof(wchar_t) >= 4) {
    const __m128i notAscii = _mm_set1_epi32(~0x7F);
    __m128i units[4];
    __m128i isAscii[4];
    for (int i = 0; i < 4; ++i) {
      units[i] = _mm_loadu_si128(source + i);
      isAscii[i] = _mm_cmpeq_epi32(_mm_and_si128(units[i], notAscii), zero);
    }
    bytes =
        _mm_packus_epi16(_mm_packs_epi32(units[0], units[1]), _mm_packs_epi32(units[2], units[3]));
    ascii = _mm_packs_epi16(_mm_packs_epi32(isAscii[0], isAscii[1]),
                            _mm_packs_epi32(isAscii[2], isAscii[3]));
  } else {
    const __m128i notAscii = _mm_set1_epi16(~0x7F);
    const __m128i first = _mm_loadu_si128(source);
    const __m128i second = _mm_loadu_si128(source + 1);
    bytes = _mm_packus_epi16(first, second);
    ascii = _mm_packs_epi16(_mm_cmpeq_epi16(_mm_and_si128(first, notAscii), zero),
                            _mm_cmpeq_epi16(_mm_and_si128(second, notAscii), zero));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
  return AsciiPrefix(~_mm_movemask_epi8(ascii) & 0xFFFF);
}

#else

std::size_t WidenAsciiBlock(const Byte* p, wchar_t* out) {
  std::size_t prefix = kBlock;
  for (std::size_t i = 0; i < kBlock; ++i) {
    if (p[i] >= 0x80 && prefix == kBlock) prefix = i;
    out[i] = static_cast<wchar_t>(p[i]);
  }
  return prefix;
}

std::size_t NarrowAsciiBlock(const wchar_t* p, char* out) {
  std::size_t prefix = kBlock;
  for (std::size_t i = 0; i < kBlock; ++i) {
    if (WideUnit(p[i]) >= 0x80 && prefix == kBlock) prefix = i;
    out[i] = static_cast<char>(p[i]);
  }
  return prefix;
}

#endif

// ---------------------------------------------------------------------------
// The loops.

// [p, end) holds no NUL; `out` has room for one unit per byte.
//
// While a block's worth of text is left, an ASCII byte starts a block whose
// ASCII prefix is kept, and any other byte starts a stretch of characters
// decoded one by one, which ends early enough that none of its sequences
// is cut by the end of the block. Near the end of the text the stretch runs
// to the end.
wchar_t* Decode(const Byte* p, const Byte* const end, wchar_t* out) {
  while (p != end) {
    const Byte* stop = end;
    if (static_cast<std::size_t>(end - p) >= kBlock) {
      if (*p < 0x80) {
        const std::size_t ascii = WidenAsciiBlock(p, out);
        p += ascii;
        out += ascii;
        continue;
      }
      stop = p + (kBlock - 3);
    }
    do {
      if (*p < 0x80) {
        *out++ = static_cast<wchar_t>(*p++);
      } else {
        char32_t cp;
        p = DecodeSequence(p, end, cp);
        out = PutWide(cp, out);
      }
    } while (p < stop);
  }
  return out;
}

// [p, end) holds no NUL; `out` has room for kMaxBytesPerUnit bytes per unit.
// The same shape as Decode.
char* Encode(const wchar_t* p, const wchar_t* const end, char* out) {
  while (p != end) {
    const wchar_t* stop = end;
    if (static_cast<std::size_t>(end - p) >= kBlock) {
      if (WideUnit(*p) < 0x80) {
        const std::size_t ascii = NarrowAsciiBlock(p, out);
        p += ascii;
        out += ascii;
        continue;
      }
      stop = p + (kBlock - 1);
    }
    do {
      out = EncodeCodePoint(TakeWide(p, end), out);
    } while (p < stop);
  }
  return out;
}

// Long texts convert chunk by chunk through the same stack scratch area, so
// that each unit is copied once, from memory that is hot, into the result.
// A chunk holds at most kScratchUnits units and never ends inside a
// sequence (TextChunks.h).

// A result reserved for the worst case but much shorter (CJK text, three
// bytes a unit) gives its room back.
template <typename Text>
void ShrinkIfRoomy(Text& result) {
  if (result.size() < result.capacity() / 2) result.shrink_to_fit();
}

}  // namespace

void Utf8ToWide(const char* text, std::size_t size, std::wstring& out) {
  size = LengthToNul(text, size);
  const auto* in = reinterpret_cast<const Byte*>(text);
  wchar_t scratch[kScratchUnits];  // a byte never makes more than one unit
  if (size < kScratchUnits) {
    out.assign(scratch, static_cast<std::size_t>(Decode(in, in + size, scratch) - scratch));
    return;
  }
  std::wstring result;
  result.reserve(size);
  for (const Byte* p = in; p != in + size;) {
    const Byte* const stop = Utf8ChunkEnd(p, in + size, kScratchUnits);
    result.append(scratch, static_cast<std::size_t>(Decode(p, stop, scratch) - scratch));
    p = stop;
  }
  ShrinkIfRoomy(result);
  out.swap(result);
}

void WideToUtf8(const wchar_t* text, std::size_t size, std::string& out) {
  size = LengthToNul(text, size);
  char scratch[kScratchUnits * kMaxBytesPerUnit];
  if (size < kScratchUnits) {
    out.assign(scratch, static_cast<std::size_t>(Encode(text, text + size, scratch) - scratch));
    return;
  }
  std::string result;
  result.reserve(size);
  for (const wchar_t* p = text; p != text + size;) {
    const wchar_t* const stop = WideChunkEnd(p, text + size, kScratchUnits);
    result.append(scratch, static_cast<std::size_t>(Encode(p, stop, scratch) - scratch));
    p = stop;
  }
  ShrinkIfRoomy(result);
  out.swap(result);
}

bool IsWellFormedUtf8(const char* text, std::size_t size) {
  const auto* p = reinterpret_cast<const Byte*>(text);
  const Byte* const end = p + LengthToNul(text, size);
  while (p != end) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    char32_t cp;
    const Byte* const next = DecodeSequence(p, end, cp);
    // U+FFFD itself is three bytes from EF; any other U+FFFD is a replacement.
    if (cp == kReplacement && !(*p == 0xEF && next - p == 3)) return false;
    p = next;
  }
  return true;
}

}  // namespace ReZididAzi::detail
