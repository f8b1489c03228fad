// The usual hexadecimal text of a 16-byte MD5 digest.
#ifndef REZIDIDAZI_TESTS_DATA_DIGESTTEXT_H
#define REZIDIDAZI_TESTS_DATA_DIGESTTEXT_H

#include <cstdio>
#include <string>

namespace rztest {

inline std::string DigestText(const unsigned char* digest) {
  std::string text;
  char pair[3];
  for (int i = 0; i < 16; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    text += pair;
  }
  return text;
}

}  // namespace rztest

#endif
