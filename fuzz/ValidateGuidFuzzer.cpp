// ValidateGUID against a second reading of the same rule: no white space,
// 36 characters, and eight scanner hexadecimal fields of at most four
// characters (an optional sign, then "0x" with any digits, or at least one
// digit), the last four after hyphens, that together take the whole text.
#include <ReZididAzi/FileTool.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"

namespace {

bool IsBlankByte(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Takes one field of at most four characters at `at`; false when none
// starts there. The scanner reads "0x" without digits as 0.
bool TakeField(const std::string& text, std::size_t& at) {
  const std::size_t end = at + 4 < text.size() ? at + 4 : text.size();
  std::size_t p = at;
  if (p < end && (text[p] == '+' || text[p] == '-')) ++p;
  bool number = false;
  if (p + 1 < end && text[p] == '0' && (text[p + 1] == 'x' || text[p + 1] == 'X')) {
    p += 2;
    number = true;
  }
  while (p < end && IsHexDigit(text[p])) {
    ++p;
    number = true;
  }
  if (!number) return false;
  at = p;
  return true;
}

bool ExpectedValid(const std::string& text) {
  for (const char c : text) {
    if (IsBlankByte(c)) return false;
  }
  if (text.size() != 36) return false;
  std::size_t at = 0;
  for (int field = 0; field < 8; ++field) {
    // Hyphens stand before fields 2 to 5.
    if (field >= 2 && field <= 5) {
      if (at >= text.size() || text[at] != '-') return false;
      ++at;
    }
    if (!TakeField(text, at)) return false;
  }
  return at == text.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = bytes.substr(0, bytes.find('\0'));
  ReZididAzi::fuzz::Check(ReZididAzi::ValidateGUID(text.c_str()) == ExpectedValid(text),
                          "ValidateGUID agrees with the plain reading of the rule");
  return 0;
}
