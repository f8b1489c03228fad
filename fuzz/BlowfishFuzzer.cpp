// Blowfish: deciphering what was enciphered gives the input back; blocks are
// enciphered on their own; lengths that are not whole blocks change
// nothing; the handle functions do as the class does; and the ciphertext is
// OpenSSL's for the same key, with each 4-byte half byte-reversed.
#include <ReZididAzi/Blowfish.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include "FuzzCheck.h"

namespace {

using ReZididAzi::fuzz::Check;

std::vector<unsigned char> Reversed(std::vector<unsigned char> bytes) {
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    std::reverse(bytes.begin() + static_cast<std::ptrdiff_t>(i),
                 bytes.begin() + static_cast<std::ptrdiff_t>(i + 4));
  }
  return bytes;
}

std::vector<unsigned char> OpenSslEncrypted(const std::string& password,
                                            const std::vector<unsigned char>& plain) {
  BF_KEY key;
  BF_set_key(&key, static_cast<int>(password.size()),
             reinterpret_cast<const unsigned char*>(password.data()));
  std::vector<unsigned char> in = Reversed(plain);
  std::vector<unsigned char> out(in.size());
  for (std::size_t i = 0; i < in.size(); i += 8) {
    BF_ecb_encrypt(in.data() + i, out.data() + i, &key, BF_ENCRYPT);
  }
  return Reversed(out);
}

}  // namespace

// The first byte gives the password's length (up to 80, to pass the 72
// bytes that can count), the bytes after it the password (up to a NUL),
// the rest the data.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t length = std::min<std::size_t>(data[0] % 81, size - 1);
  std::string password(reinterpret_cast<const char*>(data) + 1, length);
  password = password.substr(0, password.find('\0'));
  const std::vector<unsigned char> plain(data + 1 + length, data + size);
  const auto bytes = static_cast<std::uint32_t>(plain.size());

  const Blowfish cipher(password.c_str());
  std::vector<unsigned char> buffer = plain;
  cipher.Encrypt(buffer.data(), bytes);
  if (bytes % 8 != 0 || bytes == 0) {
    Check(buffer == plain, "a length that is not whole blocks changes nothing");
    cipher.Decrypt(buffer.data(), bytes);
    Check(buffer == plain, "nor when deciphering");
    return 0;
  }
  const std::vector<unsigned char> sealed = buffer;
  for (std::size_t i = 0; i < plain.size(); i += 8) {
    unsigned char block[8];
    std::memcpy(block, plain.data() + i, 8);
    cipher.Encrypt(block, 8);
    Check(std::memcmp(block, sealed.data() + i, 8) == 0, "each block is enciphered on its own");
  }
  if (!password.empty()) {
    Check(sealed == OpenSslEncrypted(password, plain), "the ciphertext is OpenSSL's");
  }
  cipher.Decrypt(buffer.data(), bytes);
  Check(buffer == plain, "deciphering restores the text");
  buffer = sealed;
  cipher.Decrypt(buffer.data(), bytes, true);
  Check(buffer == plain, "the flag does not change deciphering");

  const int handle = CreateBF(password.c_str());
  buffer = plain;
  Encode(handle, buffer.data(), bytes);
  Check(buffer == sealed, "Encode enciphers as the class does");
  Decode(handle, buffer.data(), bytes);
  Check(buffer == plain, "Decode restores the text");
  DeleteBF(handle);
  return 0;
}
