// The portable path: one character at a time. It is the path wherever no
// vector path runs, and the one the others are held against.
#include "string/Utf8Paths.h"
#include "string/Utf8Sequence.h"

namespace ReZididAzi::detail::utf8 {

wchar_t* DecodeScalar(const Byte* p, const Byte* const end, wchar_t* out) {
  while (p != end) p = DecodeOne(p, end, out);
  return out;
}

char* EncodeScalar(const wchar_t* p, const wchar_t* const end, char* out) {
  while (p != end) out = EncodeCodePoint(TakeWide(p, end), out);
  return out;
}

}  // namespace ReZididAzi::detail::utf8
