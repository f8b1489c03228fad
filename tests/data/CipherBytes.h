// Byte buffers through Blowfish, and the byte order of the published vectors.
#ifndef REZIDIDAZI_TESTS_DATA_CIPHERBYTES_H
#define REZIDIDAZI_TESTS_DATA_CIPHERBYTES_H

#include <ReZididAzi/Blowfish.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace rztest {

using Bytes = std::vector<unsigned char>;

inline Bytes FromHex(const std::string& hex) {
  Bytes bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

// The published vectors (and OpenSSL) write each half most significant byte
// first; the library's halves are little-endian.
inline Bytes ReverseEachWord(Bytes bytes) {
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    std::reverse(bytes.begin() + static_cast<long>(i), bytes.begin() + static_cast<long>(i) + 4);
  }
  return bytes;
}

inline Bytes Encrypted(const Blowfish& cipher, Bytes data) {
  cipher.Encrypt(data.data(), static_cast<uint32_t>(data.size()));
  return data;
}

inline Bytes Decrypted(const Blowfish& cipher, Bytes data, bool flag = false) {
  cipher.Decrypt(data.data(), static_cast<uint32_t>(data.size()), flag);
  return data;
}

}  // namespace rztest

#endif
