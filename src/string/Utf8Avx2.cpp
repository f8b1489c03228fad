// The AVX2 path: ASCII runs, runs of three-byte characters (CJK text) and
// windows of mixed one-, two- and three-byte characters (European text)
// convert many units at a time; four-byte forms and ill-formed text go one
// character at a time through Utf8Sequence.h.
//
// A vector step only ever takes well-formed text, which has exactly one
// decoding, so it gives what the one-character coder gives; whatever it
// cannot prove well-formed it leaves to that coder, which alone decides
// how ill-formed text is replaced.
#include "string/Utf8Paths.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <array>
#include <cstdint>

#include "string/Utf8Sequence.h"

// The functions of this file are compiled for AVX2 one by one, not the whole
// file or library, so that the library still runs on a processor without it;
// the converter calls them only after ProcessorHasAvx2().
#define RZ_AVX2 __attribute__((target("avx2,popcnt")))

namespace ReZididAzi::detail::utf8 {

static_assert(sizeof(wchar_t) == 4, "the AVX2 loops write UTF-32");

namespace {

// ---------------------------------------------------------------------------
// Byte shuffles that pack the bytes a vector step keeps to the front of a
// 16-byte half, indexed by a bit mask that the step computes.

struct ByteShuffle {
  std::uint8_t index[16];  // 0x80: a zero byte
};

using ShuffleTable = std::array<ByteShuffle, 256>;

// For each key: the slots of 16 / `slots` bytes, in order, each giving its
// first `bytesOf(key, slot)` bytes.
template <typename BytesOf>
constexpr ShuffleTable MakeShuffles(unsigned slots, BytesOf bytesOf) {
  ShuffleTable table{};
  const unsigned width = 16 / slots;
  for (unsigned key = 0; key < 256; ++key) {
    unsigned at = 0;
    for (unsigned slot = 0; slot < slots; ++slot) {
      for (unsigned b = 0; b < bytesOf(key, slot); ++b) {
        table[key].index[at++] = static_cast<std::uint8_t>(slot * width + b);
      }
    }
    while (at < 16) table[key].index[at++] = 0x80;
  }
  return table;
}

constexpr unsigned Bit(unsigned key, unsigned i) {
  return key >> i & 1;
}

// Decoding: eight 16-bit code points, of which the key's bits keep some.
constexpr ShuffleTable kKeepPoints =
    MakeShuffles(8, [](unsigned key, unsigned slot) { return 2 * Bit(key, slot); });

// Encoding eight code points below U+0800 from 16-bit slots (lead byte
// first): the key marks those of two bytes.
constexpr ShuffleTable kPackTwoByteSlots =
    MakeShuffles(8, [](unsigned key, unsigned slot) { return 1 + Bit(key, slot); });

// Encoding four code points below U+10000 from 32-bit slots: the low four
// bits of the key mark those of two bytes or more, the high four those of
// three.
constexpr ShuffleTable kPackThreeByteSlots = MakeShuffles(
    4, [](unsigned key, unsigned slot) { return 1 + Bit(key, slot) + Bit(key, slot + 4); });

// ---------------------------------------------------------------------------
// Loads, stores and lanes.

RZ_AVX2 __m128i Load16(const void* p) {
  return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

RZ_AVX2 __m256i Load32(const void* p) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

RZ_AVX2 void Store16(void* p, __m128i v) {
  _mm_storeu_si128(static_cast<__m128i*>(p), v);
}

RZ_AVX2 void Store32(void* p, __m256i v) {
  _mm256_storeu_si256(static_cast<__m256i*>(p), v);
}

RZ_AVX2 __m256i Halves(__m128i low, __m128i high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// Each 128-bit half of `v` shuffled by its own table entry.
RZ_AVX2 __m256i ShuffleHalves(__m256i v, const ShuffleTable& table, unsigned lowKey,
                              unsigned highKey) {
  return _mm256_shuffle_epi8(v, Halves(Load16(table[lowKey].index), Load16(table[highKey].index)));
}

RZ_AVX2 unsigned Count(unsigned bits) {
  return static_cast<unsigned>(__builtin_popcount(bits));
}

RZ_AVX2 __m256i Bytes(int b) {
  return _mm256_set1_epi8(static_cast<char>(b));
}

// ---------------------------------------------------------------------------
// UTF-8 to wide text.

// The bytes above `b`, compared as unsigned: the bytes were biased (top bit
// flipped) so that the signed compare orders them as unsigned.
RZ_AVX2 std::uint32_t Above(__m256i biased, int b) {
  return static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpgt_epi8(biased, Bytes(b ^ 0x80))));
}

// What each of 32 bytes is, a bit per byte.
struct ByteKinds {
  std::uint32_t continuation;  // 80..BF
  std::uint32_t lead;          // C0..FF
  std::uint32_t longLead;      // E0..FF: three bytes or more
  std::uint32_t overlongTwo;   // C0, C1: two-byte forms of ASCII
};

RZ_AVX2 ByteKinds Classify(__m256i bytes, std::uint32_t nonAscii) {
  const __m256i biased = _mm256_xor_si256(bytes, Bytes(0x80));
  const std::uint32_t lead = Above(biased, 0xBF);
  return {nonAscii & ~lead, lead, Above(biased, 0xDF), lead & ~Above(biased, 0xC1)};
}

// The long leads that start no well-formed sequence of three bytes: F0..FF,
// E0 whose second byte is below A0 (overlong), ED whose second byte is
// above 9F (a surrogate).
RZ_AVX2 std::uint32_t RefusedLongLeads(__m256i bytes, __m256i next) {
  const __m256i nextHigh =
      _mm256_cmpgt_epi8(_mm256_xor_si256(next, Bytes(0x80)), Bytes(0x9F ^ 0x80));
  const __m256i outOfRange =
      _mm256_or_si256(_mm256_andnot_si256(nextHigh, _mm256_cmpeq_epi8(bytes, Bytes(0xE0))),
                      _mm256_and_si256(nextHigh, _mm256_cmpeq_epi8(bytes, Bytes(0xED))));
  return Above(_mm256_xor_si256(bytes, Bytes(0x80)), 0xEF) |
         static_cast<std::uint32_t>(_mm256_movemask_epi8(outOfRange));
}

// Bytes widened to 16 bits within each 128-bit half, which is cheap where
// crossing halves is not: `low` holds bytes 0-7 and 16-23, `high` 8-15 and
// 24-31.
struct Widened {
  __m256i low;
  __m256i high;
};

RZ_AVX2 Widened Widen(__m256i bytes) {
  const __m256i zero = _mm256_setzero_si256();
  return {_mm256_unpacklo_epi8(bytes, zero), _mm256_unpackhi_epi8(bytes, zero)};
}

// The code points of the sequences that start at each byte, one per 16-bit
// lane, from the byte and the one or two after it; the lanes of
// continuation bytes hold garbage. A two-byte lead's point:
RZ_AVX2 __m256i TwoBytePoints(__m256i first, __m256i second) {
  return _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(first, _mm256_set1_epi16(0x1F)), 6),
                         _mm256_and_si256(second, _mm256_set1_epi16(0x3F)));
}

// For text of ASCII and two-byte forms:
RZ_AVX2 __m256i PointsUpToTwoBytes(__m256i first, __m256i second) {
  const __m256i isAscii = _mm256_cmpgt_epi16(_mm256_set1_epi16(0x80), first);
  return _mm256_blendv_epi8(TwoBytePoints(first, second), first, isAscii);
}

// For text of one- to three-byte forms:
RZ_AVX2 __m256i PointsUpToThreeBytes(__m256i first, __m256i second, __m256i third) {
  const __m256i two = TwoBytePoints(first, second);
  // A three-byte lead has bit 4 clear, so its five low bits are its four.
  const __m256i three =
      _mm256_or_si256(_mm256_slli_epi16(two, 6), _mm256_and_si256(third, _mm256_set1_epi16(0x3F)));
  const __m256i isThree = _mm256_cmpgt_epi16(first, _mm256_set1_epi16(0xDF));
  const __m256i isAscii = _mm256_cmpgt_epi16(_mm256_set1_epi16(0x80), first);
  return _mm256_blendv_epi8(_mm256_blendv_epi8(two, three, isThree), first, isAscii);
}

// Writes eight 16-bit lanes (the kept ones first) as wide units and moves
// past the kept ones. Writes eight units.
RZ_AVX2 wchar_t* WriteGroup(__m128i packed, unsigned kept, wchar_t* out) {
  Store32(out, _mm256_cvtepu16_epi32(packed));
  return out + kept;
}

// Writes the code points of the bytes that `keep` marks, in byte order;
// returns the end. Writes up to 32 units past the start.
RZ_AVX2 wchar_t* WriteKept(Widened points, std::uint32_t keep, wchar_t* out) {
  const unsigned group[4] = {keep & 0xFF, keep >> 8 & 0xFF, keep >> 16 & 0xFF, keep >> 24};
  const __m256i low = ShuffleHalves(points.low, kKeepPoints, group[0], group[2]);
  const __m256i high = ShuffleHalves(points.high, kKeepPoints, group[1], group[3]);
  out = WriteGroup(_mm256_castsi256_si128(low), Count(group[0]), out);
  out = WriteGroup(_mm256_castsi256_si128(high), Count(group[1]), out);
  out = WriteGroup(_mm256_extracti128_si256(low, 1), Count(group[2]), out);
  return WriteGroup(_mm256_extracti128_si256(high, 1), Count(group[3]), out);
}

// 32 ASCII bytes.
RZ_AVX2 void WidenAscii(__m256i bytes, wchar_t* out) {
  const __m128i low = _mm256_castsi256_si128(bytes);
  const __m128i high = _mm256_extracti128_si256(bytes, 1);
  Store32(out, _mm256_cvtepu8_epi32(low));
  Store32(out + 8, _mm256_cvtepu8_epi32(_mm_srli_si128(low, 8)));
  Store32(out + 16, _mm256_cvtepu8_epi32(high));
  Store32(out + 24, _mm256_cvtepu8_epi32(_mm_srli_si128(high, 8)));
}

// Eight three-byte sequences in the 24 bytes at p, as CJK text is made of.
// Reads 28 bytes.
RZ_AVX2 bool DecodeThreeByteRun(const Byte*& p, wchar_t*& out) {
  // Each half takes four sequences: its 32-bit lanes get their bytes last
  // first (third, second, lead, zero).
  const __m256i bytes = Halves(Load16(p), Load16(p + 12));
  const __m256i order = _mm256_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1,  //
                                         2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
  const __m256i lanes = _mm256_shuffle_epi8(bytes, order);
  // A lead E0..EF, then two continuation bytes.
  const __m256i shaped = _mm256_cmpeq_epi32(_mm256_and_si256(lanes, _mm256_set1_epi32(0xF0C0C0)),
                                            _mm256_set1_epi32(0xE08080));
  const __m256i points = _mm256_or_si256(
      _mm256_or_si256(_mm256_and_si256(lanes, _mm256_set1_epi32(0x3F)),
                      _mm256_and_si256(_mm256_srli_epi32(lanes, 2), _mm256_set1_epi32(0xFC0))),
      _mm256_and_si256(_mm256_srli_epi32(lanes, 4), _mm256_set1_epi32(0xF000)));
  // Not overlong (below U+0800), not a surrogate.
  const __m256i refused =
      _mm256_or_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(0x800), points),
                      _mm256_cmpeq_epi32(_mm256_and_si256(points, _mm256_set1_epi32(0xF800)),
                                         _mm256_set1_epi32(0xD800)));
  if (_mm256_movemask_epi8(_mm256_andnot_si256(refused, shaped)) != -1) return false;
  Store32(out, points);
  p += 24;
  out += 8;
  return true;
}

// The characters that lie wholly in the 32 bytes at p, when all of them are
// well-formed and none has four bytes (European text, or any mix); `first`
// holds the 32 bytes. Reads 34 bytes; writes up to 32 units.
RZ_AVX2 bool DecodeWindow(__m256i first, std::uint32_t nonAscii, const Byte*& p, wchar_t*& out) {
  const ByteKinds kinds = Classify(first, nonAscii);
  // A lead in the last byte, or a long lead in the last but one, has its
  // sequence run past the window: the window ends before it.
  const unsigned taken = (kinds.longLead >> 30 & 1) != 0 ? 30 : 32 - (kinds.lead >> 31);
  const auto window = static_cast<std::uint32_t>((std::uint64_t{1} << taken) - 1);
  const std::uint32_t longLeads = kinds.longLead & window;
  // Exactly the bytes after a lead, and the second after a long lead, are
  // continuation bytes, inside the window.
  const std::uint32_t owed = (kinds.lead & window) << 1 | longLeads << 2;
  if ((kinds.continuation & window) != owed || (kinds.overlongTwo & window) != 0) return false;
  const __m256i second = Load32(p + 1);
  const Widened one = Widen(first);
  const Widened two = Widen(second);
  Widened points;
  // Most European windows have no long lead, and skip their checks.
  if (longLeads == 0) {
    points = {PointsUpToTwoBytes(one.low, two.low), PointsUpToTwoBytes(one.high, two.high)};
  } else {
    if ((RefusedLongLeads(first, second) & window) != 0) return false;
    const Widened three = Widen(Load32(p + 2));
    points = {PointsUpToThreeBytes(one.low, two.low, three.low),
              PointsUpToThreeBytes(one.high, two.high, three.high)};
  }
  out = WriteKept(points, ~kinds.continuation & window, out);
  p += taken;
  return true;
}

// ---------------------------------------------------------------------------
// Wide text to UTF-8.

RZ_AVX2 __m256i Units(int u) {
  return _mm256_set1_epi32(u);
}

RZ_AVX2 unsigned LanesAbove(__m256i units, int u) {
  return static_cast<unsigned>(
      _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(units, Units(u)))));
}

// 16 units below U+0800: ASCII and two-byte forms.
RZ_AVX2 bool EncodeUpToTwoBytes(const wchar_t*& p, char*& out) {
  const __m256i first = Load32(p);
  const __m256i second = Load32(p + 8);
  if (!_mm256_testz_si256(_mm256_or_si256(first, second), Units(~0x7FF))) return false;
  // The 16 units as 16-bit lanes, in order.
  const __m256i units = _mm256_permute4x64_epi64(_mm256_packus_epi32(first, second), 0xD8);
  const unsigned firstTwo = LanesAbove(first, 0x7F);
  const unsigned secondTwo = LanesAbove(second, 0x7F);
  if ((firstTwo | secondTwo) == 0) {
    Store16(out,
            _mm_packus_epi16(_mm256_castsi256_si128(units), _mm256_extracti128_si256(units, 1)));
    p += 16;
    out += 16;
    return true;
  }
  // Each two-byte lane as its bytes: the lead low, the continuation high.
  const __m256i lead = _mm256_or_si256(_mm256_srli_epi16(units, 6), _mm256_set1_epi16(0xC0));
  const __m256i continuation =
      _mm256_or_si256(_mm256_and_si256(units, _mm256_set1_epi16(0x3F)), _mm256_set1_epi16(0x80));
  const __m256i two = _mm256_or_si256(lead, _mm256_slli_epi16(continuation, 8));
  const __m256i slots =
      _mm256_blendv_epi8(units, two, _mm256_cmpgt_epi16(units, _mm256_set1_epi16(0x7F)));
  const __m256i packed = ShuffleHalves(slots, kPackTwoByteSlots, firstTwo, secondTwo);
  Store16(out, _mm256_castsi256_si128(packed));
  out += 8 + Count(firstTwo);
  Store16(out, _mm256_extracti128_si256(packed, 1));
  out += 8 + Count(secondTwo);
  p += 16;
  return true;
}

// 8 units below U+10000 and no surrogate: forms of one to three bytes.
RZ_AVX2 bool EncodeUpToThreeBytes(const wchar_t*& p, char*& out) {
  const __m256i units = Load32(p);
  const __m256i surrogate =
      _mm256_cmpeq_epi32(_mm256_and_si256(units, Units(~0x7FF)), Units(0xD800));
  if (!_mm256_testz_si256(units, Units(~0xFFFF)) || !_mm256_testz_si256(surrogate, surrogate)) {
    return false;
  }
  // Each unit as its bytes in a 32-bit slot, lead first.
  const __m256i low = _mm256_or_si256(_mm256_and_si256(units, Units(0x3F)), Units(0x80));
  const __m256i middle =
      _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(units, 6), Units(0x3F)), Units(0x80));
  const __m256i two = _mm256_or_si256(_mm256_or_si256(_mm256_srli_epi32(units, 6), Units(0xC0)),
                                      _mm256_slli_epi32(low, 8));
  const __m256i three =
      _mm256_or_si256(_mm256_or_si256(_mm256_srli_epi32(units, 12), Units(0xE0)),
                      _mm256_or_si256(_mm256_slli_epi32(middle, 8), _mm256_slli_epi32(low, 16)));
  const __m256i isTwo = _mm256_cmpgt_epi32(units, Units(0x7F));
  const __m256i isThree = _mm256_cmpgt_epi32(units, Units(0x7FF));
  const __m256i slots = _mm256_blendv_epi8(_mm256_blendv_epi8(units, two, isTwo), three, isThree);
  const unsigned twoOrMore = LanesAbove(units, 0x7F);
  const unsigned threeBytes = LanesAbove(units, 0x7FF);
  const unsigned lowKey = (twoOrMore & 0xF) | (threeBytes & 0xF) << 4;
  const unsigned highKey = twoOrMore >> 4 | (threeBytes >> 4) << 4;
  const __m256i packed = ShuffleHalves(slots, kPackThreeByteSlots, lowKey, highKey);
  Store16(out, _mm256_castsi256_si128(packed));
  out += 4 + Count(lowKey);
  Store16(out, _mm256_extracti128_si256(packed, 1));
  out += 4 + Count(highKey);
  p += 8;
  return true;
}

}  // namespace

bool ProcessorHasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
}

// The vector steps read at most this many bytes.
constexpr std::ptrdiff_t kDecodeReach = 34;

RZ_AVX2 wchar_t* DecodeAvx2(const Byte* p, const Byte* const end, wchar_t* out) {
  while (end - p >= kDecodeReach) {
    const __m256i bytes = Load32(p);
    const auto nonAscii = static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes));
    if (nonAscii == 0) {
      WidenAscii(bytes, out);
      p += 32;
      out += 32;
      continue;
    }
    if ((*p >= 0xE0 && DecodeThreeByteRun(p, out)) || DecodeWindow(bytes, nonAscii, p, out)) {
      continue;
    }
    // A four-byte form or ill-formed text: its neighbourhood goes one
    // character at a time.
    const Byte* const stop = p + 16;
    do {
      p = DecodeOne(p, end, out);
    } while (p < stop);
  }
  // The rest, shorter than a window, goes the SSE2 path's way: short texts
  // of ASCII still convert 16 bytes at a time.
  return DecodeSse2(p, end, out);
}

constexpr std::ptrdiff_t kEncodeReach = 16;

RZ_AVX2 char* EncodeAvx2(const wchar_t* p, const wchar_t* const end, char* out) {
  while (end - p >= kEncodeReach) {
    if ((WideUnit(*p) < 0x800 && EncodeUpToTwoBytes(p, out)) || EncodeUpToThreeBytes(p, out)) {
      continue;
    }
    // A value above U+FFFF, a surrogate or a unit that is no code point.
    const wchar_t* const stop = p + 8;
    do {
      out = EncodeCodePoint(TakeWide(p, end), out);
    } while (p < stop);
  }
  while (p != end) out = EncodeCodePoint(TakeWide(p, end), out);
  return out;
}

}  // namespace ReZididAzi::detail::utf8

#endif
