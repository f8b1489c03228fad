// A scalar value's UTF-8 bytes, written apart from the library's coder so
// that the converter's suites can build their texts with it.
#ifndef REZIDIDAZI_TESTS_STRING_SCALARUTF8_H
#define REZIDIDAZI_TESTS_STRING_SCALARUTF8_H

#include <cstdint>
#include <string>

namespace rztest {

// `v` must be a scalar value (no surrogate, at most U+10FFFF).
inline std::string Utf8Of(std::uint32_t v) {
  std::string out;
  if (v < 0x80) {
    out += static_cast<char>(v);
  } else if (v < 0x800) {
    out += static_cast<char>(0xC0 | v >> 6);
    out += static_cast<char>(0x80 | (v & 0x3F));
  } else if (v < 0x10000) {
    out += static_cast<char>(0xE0 | v >> 12);
    out += static_cast<char>(0x80 | (v >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (v & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | v >> 18);
    out += static_cast<char>(0x80 | (v >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (v >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (v & 0x3F));
  }
  return out;
}

}  // namespace rztest

#endif
