// A fresh process that keys Blowfish at the console prompt and prints the
// enciphered zero block, so that the test can tell which key was taken.
//   blowfish_prompt_scenario [--ignore-interrupt] [INPUT-FILE]
// (standard input by default; --ignore-interrupt ignores Ctrl-C, as a
// program may before it prompts).
#include <ReZididAzi/Blowfish.h>

#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  int next = 1;
  if (next < argc && std::strcmp(argv[next], "--ignore-interrupt") == 0) {
    std::signal(SIGINT, SIG_IGN);
    ++next;
  }
  if (next < argc && std::freopen(argv[next], "rb", stdin) == nullptr) return 2;
  const Blowfish cipher(nullptr);
  unsigned char block[8] = {};
  cipher.Encrypt(block, sizeof block);
  std::printf("\nsealed ");
  for (const unsigned char byte : block) std::printf("%02x", byte);
  std::printf("\n");
  return 0;
}
