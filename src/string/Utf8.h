// Conversion between UTF-8 and wide text (UTF-32 where wchar_t has 32 bits,
// UTF-16 where it has 16, as on Windows).
#ifndef REZIDIDAZI_SRC_STRING_UTF8_H
#define REZIDIDAZI_SRC_STRING_UTF8_H

#include <cstddef>
#include <string>

namespace ReZididAzi::detail {

// Both directions read `size` units, or up to the first NUL among them, and
// never fail: ill-formed input becomes U+FFFD. In UTF-8 that is one U+FFFD per
// maximal ill-formed subpart (a truncated sequence, an overlong form, an
// encoded surrogate, a value above U+10FFFF, a stray continuation byte); in
// wide text one per surrogate that is not part of a pair, or per value above
// U+10FFFF.
//
// On Windows the platform's converter (code page 65001, flags 0) does the
// work and replaces ill-formed input in its own way.
//
// The library's coder works in a fixed scratch area of 4096 units on the
// stack, so the only allocation is the one the result needs; longer texts
// pass through it chunk by chunk, never cut inside a sequence. `out` keeps
// its old content if an allocation fails. It runs on the fastest of its
// paths that the processor has (Utf8Paths.h), all of which give the same
// text.
void Utf8ToWide(const char* text, std::size_t size, std::wstring& out);
void WideToUtf8(const wchar_t* text, std::size_t size, std::string& out);

// Whether the `size` bytes, up to the first NUL among them, are well-formed
// UTF-8 (on Windows: as the platform's converter judges them).
bool IsWellFormedUtf8(const char* text, std::size_t size);

inline std::wstring Utf8ToWide(const char* text, std::size_t size) {
  std::wstring out;
  Utf8ToWide(text, size, out);
  return out;
}

inline std::string WideToUtf8(const wchar_t* text, std::size_t size) {
  std::string out;
  WideToUtf8(text, size, out);
  return out;
}

}  // namespace ReZididAzi::detail

#endif
