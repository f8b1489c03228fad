// LFSR test patterns: write one, check it, and find a changed byte.
#include <ReZididAzi/LFSR.h>

#include <cstdio>
#include <vector>

int main() {
  // A pattern is known from its first byte: the start value.
  std::vector<unsigned char> frame(1 << 20);
  ReZididAzi::LFSR::Generate(frame.data(), frame.size(), 0x5A);
  std::printf("first bytes: %02x %02x %02x %02x\n", frame[0], frame[1], frame[2], frame[3]);
  std::printf("a pattern: %s\n",
              ReZididAzi::LFSR::Validate(frame.data(), frame.size()) ? "yes" : "no");

  // One byte changed, as a lost or damaged packet would.
  frame[700000] ^= 0x01;
  std::printf("after one changed byte: %s\n",
              ReZididAzi::LFSR::Validate(frame.data(), frame.size()) ? "yes" : "no");
  return 0;
}
