// LFSR patterns: the worked examples, the period, and what Validate accepts.
#include <ReZididAzi/LFSR.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using ReZididAzi::LFSR;

std::vector<unsigned char> Pattern(size_t size, uint8_t start) {
  std::vector<unsigned char> bytes(size);
  LFSR::Generate(bytes.data(), bytes.size(), start);
  return bytes;
}

// The register stepped one position per byte, as the pattern is defined.
std::vector<unsigned char> SteppedPattern(size_t size, uint8_t start) {
  std::vector<unsigned char> bytes(size);
  uint16_t reg = 0xFF00 | start;
  for (unsigned char& byte : bytes) {
    byte = static_cast<unsigned char>(reg);
    reg = (reg & 1) != 0 ? static_cast<uint16_t>((reg >> 1) ^ 0x8016) : reg >> 1;
  }
  return bytes;
}

TEST(Lfsr, WorkedExamples) {
  const std::vector<unsigned char> zero = {0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE,
                                           0xFF, 0x69, 0x22, 0x11, 0x1E, 0x0F, 0x11, 0x1E};
  const std::vector<unsigned char> fiveA = {0x5A, 0xAD, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE,
                                            0xFF, 0x69, 0xA2, 0x51, 0x3E, 0x1F, 0x19, 0x1A};
  EXPECT_EQ(Pattern(16, 0x00), zero);
  EXPECT_EQ(Pattern(16, 0x5A), fiveA);
}

TEST(Lfsr, EveryLengthMatchesTheSteppedRegister) {
  // Lengths around the register's history and the word steps of the fast path.
  for (const uint8_t start : {0x00, 0x01, 0x5A, 0x80, 0xFF}) {
    for (size_t size = 0; size < 300; ++size) {
      ASSERT_EQ(Pattern(size, start), SteppedPattern(size, start))
          << "start " << int{start} << " size " << size;
    }
    EXPECT_EQ(Pattern(200003, start), SteppedPattern(200003, start));
  }
}

TEST(Lfsr, SizeZeroWritesNothingAndValidates) {
  unsigned char byte = 0xA5;
  LFSR::Generate(&byte, 0, 0x11);
  EXPECT_EQ(byte, 0xA5);
  EXPECT_TRUE(LFSR::Validate(nullptr, 0));
}

TEST(Lfsr, AnySingleByteValidates) {
  for (int value = 0; value < 256; ++value) {
    const unsigned char byte = static_cast<unsigned char>(value);
    EXPECT_TRUE(LFSR::Validate(&byte, 1)) << value;
  }
}

TEST(Lfsr, GeneratedPatternsValidateForEveryStart) {
  for (int start = 0; start < 256; ++start) {
    for (const size_t size : {1, 2, 15, 16, 127, 128, 129, 136, 143, 144, 1000, 65536}) {
      const std::vector<unsigned char> bytes = Pattern(size, static_cast<uint8_t>(start));
      ASSERT_TRUE(LFSR::Validate(bytes.data(), bytes.size())) << start << " " << size;
    }
  }
}

// Sizes that end in each part of Validate: inside the register's history,
// on a 16-byte step, an 8-byte step, and every length of the byte-by-byte
// tail after them.
TEST(Lfsr, ChangingAnyLaterByteFailsValidation) {
  std::vector<size_t> sizes = {2, 127, 128, 129, 135, 136, 137, 143, 144, 145};
  for (size_t size = 1200; size < 1216; ++size) sizes.push_back(size);
  for (const size_t size : sizes) {
    const std::vector<unsigned char> pattern = Pattern(size, 0x3C);
    for (size_t at = 1; at < pattern.size(); ++at) {
      for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
        std::vector<unsigned char> changed = pattern;
        changed[at] ^= flip;
        ASSERT_FALSE(LFSR::Validate(changed.data(), changed.size())) << size << " at " << at;
      }
    }
  }
}

TEST(Lfsr, APieceCutFromInsideIsRejected) {
  const std::vector<unsigned char> pattern = Pattern(100, 0x5A);
  EXPECT_FALSE(LFSR::Validate(pattern.data() + 10, pattern.size() - 10));
}

TEST(Lfsr, PatternRepeatsEvery65535Bytes) {
  const std::vector<unsigned char> pattern = Pattern(3 * 65535 + 7, 0x5A);
  EXPECT_EQ(pattern[65535], pattern[0]);
  for (size_t i = 0; i + 65535 < pattern.size(); ++i) {
    ASSERT_EQ(pattern[i], pattern[i + 65535]) << i;
  }
  // No shorter period: a period divides 65535, and none of its divisors is one.
  for (size_t period = 1; period < 65535; ++period) {
    if (65535 % period != 0) continue;
    EXPECT_NE(std::vector<unsigned char>(pattern.begin(), pattern.begin() + 64),
              std::vector<unsigned char>(pattern.begin() + period, pattern.begin() + period + 64))
        << period;
  }
}

}  // namespace
