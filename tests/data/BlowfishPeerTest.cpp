// Blowfish against OpenSSL's BF_ecb_encrypt on random keys and data, in the
// library's byte order.
#include <ReZididAzi/Blowfish.h>
#include <gtest/gtest.h>
// OpenSSL, the peer, deprecates its low-level cipher calls.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <random>
#include <string>

#include "CipherBytes.h"

namespace {

using rztest::Bytes;
using rztest::Decrypted;
using rztest::Encrypted;
using rztest::ReverseEachWord;

// OpenSSL's BF_ecb_encrypt reads its halves most significant byte first.
Bytes OpenSslEncrypted(const std::string& key, const Bytes& data) {
  BF_KEY schedule;
  BF_set_key(&schedule, static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(key.data()));
  Bytes reversed = ReverseEachWord(data);
  Bytes out(data.size());
  for (size_t i = 0; i < data.size(); i += 8) {
    BF_ecb_encrypt(reversed.data() + i, out.data() + i, &schedule, BF_ENCRYPT);
  }
  return ReverseEachWord(out);
}

TEST(Blowfish, MatchesOpenSslOnRandomKeysAndData) {
  std::mt19937 random(2024);
  for (int round = 0; round < 300; ++round) {
    std::string key(1 + random() % 100, ' ');
    for (char& c : key) c = static_cast<char>(1 + random() % 255);
    Bytes data(8 * (1 + random() % 9));
    for (unsigned char& byte : data) byte = static_cast<unsigned char>(random());
    const Blowfish cipher(key.c_str());
    const Bytes sealed = Encrypted(cipher, data);
    // OpenSSL takes at most 72 key bytes, as the key schedule can use.
    ASSERT_EQ(sealed, OpenSslEncrypted(key.substr(0, 72), data)) << key.size();
    ASSERT_EQ(Decrypted(cipher, sealed), data);
  }
}

}  // namespace
