// What the Blowfish prompt scenario shows: the prompt, and the line that
// tells which key the cipher took.
#ifndef REZIDIDAZI_TESTS_DATA_PROMPTSCENARIOTEXT_H
#define REZIDIDAZI_TESTS_DATA_PROMPTSCENARIOTEXT_H

#include <ReZididAzi/Blowfish.h>

#include <cstdio>
#include <string>

namespace prompttest {

inline const std::string kPrompt = "\aEnter your password: ";

// What the scenario prints for a cipher keyed with `password`. No line end:
// on Windows the child's text output ends lines with CR LF.
inline std::string SealedLine(const char* password) {
  const Blowfish cipher(password);
  unsigned char block[8] = {};
  cipher.Encrypt(block, sizeof block);
  std::string line = "sealed ";
  char pair[3];
  for (const unsigned char byte : block) {
    std::snprintf(pair, sizeof pair, "%02x", byte);
    line += pair;
  }
  return line;
}

inline size_t CountOf(const std::string& text, const std::string& needle) {
  size_t count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace prompttest

#endif
