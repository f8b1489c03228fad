// A fresh process that keys Blowfish at the console prompt and prints the
// enciphered zero block, so that the test can tell which key was taken.
//   blowfish_prompt_scenario [INPUT-FILE]   (standard input by default)
#include <ReZididAzi/Blowfish.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc > 1 && std::freopen(argv[1], "rb", stdin) == nullptr) return 2;
  const Blowfish cipher(nullptr);
  unsigned char block[8] = {};
  cipher.Encrypt(block, sizeof block);
  std::printf("\nsealed ");
  for (const unsigned char byte : block) std::printf("%02x", byte);
  std::printf("\n");
  return 0;
}
