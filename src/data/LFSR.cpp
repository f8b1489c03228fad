#include <ReZididAzi/LFSR.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace ReZididAzi {

const uint16_t LFSR::cPolynomial;

namespace {

constexpr uint16_t kStartHigh = 0xFF00;

// Each bit lane of the pattern obeys the register's characteristic
// recurrence, b[n] = b[n-16] ^ b[n-5] ^ b[n-3] ^ b[n-2] for the mask 0x8016.
// Raised to the 8th power (a free squaring over GF(2), three times) its taps
// lie 16, 24, 40 and 128 bytes back: whole 8-byte words, none nearer than two
// words, so every word of the pattern follows from words already written, by
// exclusive-ors alone. The first kHistory bytes come from the register.
constexpr size_t kHistory = 128;
constexpr size_t kTaps[] = {16, 24, 40, 128};

uint16_t Step(uint16_t reg, uint16_t polynomial) {
  return (reg & 1) != 0 ? static_cast<uint16_t>((reg >> 1) ^ polynomial) : reg >> 1;
}

uint64_t Load64(const unsigned char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

void Store64(unsigned char* at, uint64_t word) {
  std::memcpy(at, &word, sizeof word);
}

// The pattern's word at `at`, from the words before it.
uint64_t NextWord(const unsigned char* at) {
  return Load64(at - kTaps[0]) ^ Load64(at - kTaps[1]) ^ Load64(at - kTaps[2]) ^
         Load64(at - kTaps[3]);
}

unsigned char NextByte(const unsigned char* at) {
  return static_cast<unsigned char>(*(at - kTaps[0]) ^ *(at - kTaps[1]) ^ *(at - kTaps[2]) ^
                                    *(at - kTaps[3]));
}

}  // namespace

void LFSR::Generate(unsigned char* buffer, uint64_t size, uint8_t start) {
  uint16_t reg = kStartHigh | start;
  const size_t head = static_cast<size_t>(std::min<uint64_t>(size, kHistory));
  for (size_t i = 0; i < head; ++i) {
    buffer[i] = static_cast<unsigned char>(reg);
    reg = Step(reg, cPolynomial);
  }
  const size_t total = static_cast<size_t>(size);
  size_t i = head;
  for (; i + 16 <= total; i += 16) {
    Store64(buffer + i, NextWord(buffer + i));
    Store64(buffer + i + 8, NextWord(buffer + i + 8));
  }
  for (; i + 8 <= total; i += 8) Store64(buffer + i, NextWord(buffer + i));
  for (; i < total; ++i) buffer[i] = NextByte(buffer + i);
}

bool LFSR::Validate(const unsigned char* buffer, uint64_t size) {
  if (size == 0) return true;
  uint16_t reg = kStartHigh | buffer[0];
  const size_t head = static_cast<size_t>(std::min<uint64_t>(size, kHistory));
  for (size_t i = 0; i < head; ++i) {
    if (buffer[i] != static_cast<unsigned char>(reg)) return false;
    reg = Step(reg, cPolynomial);
  }
  // Every byte before `i` matched, so the words built from them are the
  // pattern's own.
  const size_t total = static_cast<size_t>(size);
  size_t i = head;
  for (; i + 16 <= total; i += 16) {
    const uint64_t miss = (Load64(buffer + i) ^ NextWord(buffer + i)) |
                          (Load64(buffer + i + 8) ^ NextWord(buffer + i + 8));
    if (miss != 0) return false;
  }
  for (; i + 8 <= total; i += 8) {
    if (Load64(buffer + i) != NextWord(buffer + i)) return false;
  }
  for (; i < total; ++i) {
    if (buffer[i] != NextByte(buffer + i)) return false;
  }
  return true;
}

}  // namespace ReZididAzi
