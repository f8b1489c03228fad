// Where a text ends and where a long one may be cut, for both converters:
// the library's own UTF-8 coder and the platform's.
#ifndef REZIDIDAZI_SRC_STRING_TEXTCHUNKS_H
#define REZIDIDAZI_SRC_STRING_TEXTCHUNKS_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>

namespace ReZididAzi::detail {

// The units before the first NUL among the first `size`.
inline std::size_t LengthToNul(const char* text, std::size_t size) {
  const void* nul = std::memchr(text, 0, size);
  return nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : size;
}

inline std::size_t LengthToNul(const wchar_t* text, std::size_t size) {
  const wchar_t* nul = std::wmemchr(text, L'\0', size);
  return nul != nullptr ? static_cast<std::size_t>(nul - text) : size;
}

// The end of a chunk of at most `limit` (> 3) bytes that never ends inside
// a sequence: a byte at the cut that a lead within the three bytes before it
// may own moves the cut back to that lead; a byte that no lead can own
// starts nothing and the cut stays.
inline const unsigned char* Utf8ChunkEnd(const unsigned char* p, const unsigned char* end,
                                         std::size_t limit) {
  if (static_cast<std::size_t>(end - p) <= limit) return end;
  const auto isContinuation = [](unsigned char b) { return (b & 0xC0) == 0x80; };
  const unsigned char* const cut = p + limit;
  for (const unsigned char* at = cut; at > cut - 3; --at) {
    if (!isContinuation(*at)) return at;
  }
  return isContinuation(*(cut - 3)) ? cut : cut - 3;
}

// The same for wide text: a surrogate pair stays in one chunk.
inline const wchar_t* WideChunkEnd(const wchar_t* p, const wchar_t* end, std::size_t limit) {
  if (static_cast<std::size_t>(end - p) <= limit) return end;
  const wchar_t* const cut = p + limit;
  if constexpr (sizeof(wchar_t) < 4) {
    const auto unit = static_cast<std::uint32_t>(static_cast<std::uint16_t>(cut[-1]));
    if (unit - 0xD800u < 0x400u) return cut - 1;
  }
  return cut;
}

}  // namespace ReZididAzi::detail

#endif
