// The SSE2 path, which every x86-64 processor runs: ASCII converted a block
// of 16 units at a time, everything else one character at a time.
#include "string/Utf8Paths.h"

#if defined(__x86_64__)

#include <emmintrin.h>

#include "string/Utf8Sequence.h"

namespace ReZididAzi::detail::utf8 {
namespace {

constexpr std::size_t kBlock = 16;

// `mask` has a bit set for every non-ASCII unit of the block.
std::size_t AsciiPrefix(int mask) {
  return mask == 0 ? kBlock : static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
}

// Each kernel converts a whole block, whatever it holds, and returns how
// many of its leading units are ASCII; the caller keeps only those, and the
// units after them are written again by the following steps. The output
// areas are sized so that a whole block always fits.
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

}  // namespace

// While a block's worth of text is left, an ASCII byte starts a block whose
// ASCII prefix is kept, and any other byte starts a stretch of characters
// decoded one by one, which ends early enough that none of its sequences
// is cut by the end of the block. Near the end of the text the stretch runs
// to the end.
wchar_t* DecodeSse2(const Byte* p, const Byte* const end, wchar_t* out) {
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
      p = DecodeOne(p, end, out);
    } while (p < stop);
  }
  return out;
}

// The same shape as DecodeSse2.
char* EncodeSse2(const wchar_t* p, const wchar_t* const end, char* out) {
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

}  // namespace ReZididAzi::detail::utf8

#endif
