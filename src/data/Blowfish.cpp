#include <ReZididAzi/Blowfish.h>

#include <cstddef>
#include <cstring>

#include "data/BlowfishTables.h"
#include "data/SecureWipe.h"
#include "data/TypedPassword.h"

namespace {

constexpr size_t kBlock = 8;
constexpr int kRounds = 16;
// Blocks enciphered side by side: the rounds of one block depend on each
// other, those of different blocks do not, so interleaving fills the CPU.
constexpr size_t kLanes = 8;

uint32_t LoadLittle(const unsigned char* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

void StoreLittle(unsigned char* at, uint32_t word) {
  at[0] = static_cast<unsigned char>(word);
  at[1] = static_cast<unsigned char>(word >> 8);
  at[2] = static_cast<unsigned char>(word >> 16);
  at[3] = static_cast<unsigned char>(word >> 24);
}

uint32_t Feistel(const uint32_t (&s)[4][256], uint32_t x) {
  return ((s[0][x >> 24] + s[1][(x >> 16) & 0xFF]) ^ s[2][(x >> 8) & 0xFF]) + s[3][x & 0xFF];
}

// Runs `lanes` blocks through the 16 rounds with the P-array in the order
// `p(0)` .. `p(17)`; the halves come back exchanged as the cipher defines.
template <size_t lanes, typename Order>
void Rounds(const uint32_t (&s)[4][256], Order p, uint32_t (&left)[lanes],
            uint32_t (&right)[lanes]) {
  for (size_t k = 0; k < lanes; ++k) left[k] ^= p(0);
    // Unrolled whole, so that every lane's halves stay in registers.
#pragma GCC unroll 8
  for (int i = 1; i <= kRounds; i += 2) {
#pragma GCC unroll 8
    for (size_t k = 0; k < lanes; ++k) right[k] ^= Feistel(s, left[k]) ^ p(i);
#pragma GCC unroll 8
    for (size_t k = 0; k < lanes; ++k) left[k] ^= Feistel(s, right[k]) ^ p(i + 1);
  }
  for (size_t k = 0; k < lanes; ++k) {
    const uint32_t last = right[k] ^ p(kRounds + 1);
    right[k] = left[k];
    left[k] = last;
  }
}

// Ciphers the blocks at `data` in place, `lanes` at a time.
template <size_t lanes, typename Order>
void CipherBlocks(const uint32_t (&s)[4][256], Order p, unsigned char* data, size_t count) {
  for (; count >= lanes; count -= lanes, data += lanes * kBlock) {
    uint32_t left[lanes];
    uint32_t right[lanes];
    for (size_t k = 0; k < lanes; ++k) {
      left[k] = LoadLittle(data + k * kBlock);
      right[k] = LoadLittle(data + k * kBlock + 4);
    }
    Rounds<lanes>(s, p, left, right);
    for (size_t k = 0; k < lanes; ++k) {
      StoreLittle(data + k * kBlock, left[k]);
      StoreLittle(data + k * kBlock + 4, right[k]);
    }
  }
  // The rest, fewer than `lanes` blocks, in narrower groups.
  if constexpr (lanes > 1) CipherBlocks<lanes / 2>(s, p, data, count);
}

// Whole blocks only: any other length leaves the buffer as it is.
bool IsWholeBlocks(uint32_t length) {
  return length != 0 && length % kBlock == 0;
}

}  // namespace

Blowfish::Blowfish() {
  Reset();
}

Blowfish::Blowfish(const char* password) {
  Set_Passwd(password);
}

Blowfish::~Blowfish() {
  Reset();
  ReZididAzi::detail::KeepStores(this);
}

Blowfish& Blowfish::operator=(const Blowfish& other) {
  if (this != &other) {
    std::memcpy(P, other.P, sizeof P);
    std::memcpy(S, other.S, sizeof S);
  }
  return *this;
}

void Blowfish::Encrypt(void* data, uint32_t length) const {
  if (!IsWholeBlocks(length)) return;
  const auto forward = [this](int i) { return P[i]; };
  CipherBlocks<kLanes>(S, forward, static_cast<unsigned char*>(data), length / kBlock);
}

void Blowfish::Decrypt(void* data, uint32_t length, bool /*flag*/) const {
  if (!IsWholeBlocks(length)) return;
  const auto backward = [this](int i) { return P[kRounds + 1 - i]; };
  CipherBlocks<kLanes>(S, backward, static_cast<unsigned char*>(data), length / kBlock);
}

void Blowfish::Reset() {
  std::memcpy(P, ReZididAzi::detail::kInitialP, sizeof P);
  std::memcpy(S, ReZididAzi::detail::kInitialS, sizeof S);
}

void Blowfish::Set_Passwd(const char* password) {
  if (password == nullptr) {
    const ReZididAzi::detail::TypedPassword typed;
    Set_Passwd(typed.Text());
    return;
  }
  Reset();
  if (*password != '\0') Gen_Subkeys(password);
}

void Blowfish::BF_En(Word* left, Word* right) const {
  uint32_t l[1] = {left->word};
  uint32_t r[1] = {right->word};
  Rounds<1>(
      S, [this](int i) { return P[i]; }, l, r);
  left->word = l[0];
  right->word = r[0];
}

void Blowfish::Gen_Subkeys(const char* key) {
  const size_t length = std::strlen(key);
  size_t next = 0;
  for (uint32_t& entry : P) {
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
      word = word << 8 | static_cast<unsigned char>(key[next]);
      next = next + 1 == length ? 0 : next + 1;
    }
    entry ^= word;
  }
  Word left{0};
  Word right{0};
  const auto replace = [&](uint32_t* pair) {
    BF_En(&left, &right);
    pair[0] = left.word;
    pair[1] = right.word;
  };
  for (size_t i = 0; i < 18; i += 2) replace(P + i);
  for (auto& box : S) {
    for (size_t i = 0; i < 256; i += 2) replace(box + i);
  }
}
