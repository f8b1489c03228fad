// Blowfish: a round trip in place, the plain handle functions, and what a
// wrong password gives.
#include <ReZididAzi/Blowfish.h>

#include <cstdio>
#include <cstring>

namespace {

void PrintHex(const char* label, const unsigned char* data, std::size_t length) {
  std::printf("%s", label);
  for (std::size_t i = 0; i < length; ++i) std::printf("%02x", data[i]);
  std::printf("\n");
}

}  // namespace

int main() {
  // Whole 8-byte blocks only: any other length leaves the buffer untouched.
  unsigned char data[16];
  std::memcpy(data, "camera serial 42", sizeof data);

  const Blowfish cipher("correct horse");
  cipher.Encrypt(data, sizeof data);
  PrintHex("sealed:   ", data, sizeof data);
  cipher.Decrypt(data, sizeof data);
  std::printf("opened:   %.16s\n", reinterpret_cast<const char*>(data));

  // The same through a handle, for callers that cannot use classes.
  unsigned char sealed[16];
  std::memcpy(sealed, data, sizeof sealed);
  cipher.Encrypt(sealed, sizeof sealed);
  const int handle = CreateBF("correct horse");
  Encode(handle, data, sizeof data);
  std::printf("handle seals the same: %s\n",
              std::memcmp(data, sealed, sizeof data) == 0 ? "yes" : "no");

  // A wrong password is not detected: it deciphers to other bytes.
  const Blowfish wrong("wrong horse");
  unsigned char copy[16];
  std::memcpy(copy, data, sizeof copy);
  wrong.Decrypt(copy, sizeof copy);
  std::printf("wrong password gives the text: %s\n",
              std::memcmp(copy, "camera serial 42", sizeof copy) == 0 ? "yes" : "no");

  Decode(handle, data, sizeof data);
  std::printf("handle opened: %.16s\n", reinterpret_cast<const char*>(data));
  DeleteBF(handle);
  return 0;
}
