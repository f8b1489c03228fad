// LFSR: reproducible pseudo-random byte patterns from a one-byte start value,
// and their check.
#ifndef REZIDIDAZI_LFSR_H
#define REZIDIDAZI_LFSR_H

#include <ReZididAzi/Export.h>

#include <cstdint>

namespace ReZididAzi {

// The pattern is the low byte of a 16-bit right-shifting (Galois) register
// with feedback mask cPolynomial, one step per byte, starting from 0xFF00 with
// the start value in its low byte. It repeats every 65535 bytes; its first
// byte is the start value. Sizes and positions count in 64 bits. No state:
// both operations may run on any threads at once.
class REZIDIDAZI_API LFSR {
 public:
  // Fills `size` bytes with the pattern of `start`.
  static void Generate(unsigned char* buffer, uint64_t size, uint8_t start);
  // Whether the `size` bytes are a pattern from its beginning, the start value
  // read from the first byte. Size 0 is true without reading.
  static bool Validate(const unsigned char* buffer, uint64_t size);

 private:
  static const uint16_t cPolynomial = 0x8016;
};

}  // namespace ReZididAzi

#endif
