// Byte strings as readable test-parameter names.
#ifndef REZIDIDAZI_TESTS_STRING_ESCAPED_H
#define REZIDIDAZI_TESTS_STRING_ESCAPED_H

#include <cstdio>
#include <string>

namespace rztest {

// Printable ASCII as it stands, every other byte as \xNN, in quotes.
inline std::string Escaped(const std::string& bytes) {
  std::string out = "\"";
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F && b != '\\' && b != '"') {
      out += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  return out + "\"";
}

}  // namespace rztest

#endif
