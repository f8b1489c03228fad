// MD5 against OpenSSL's one-shot MD5 on random data of many lengths, fed in
// random pieces.
#include <ReZididAzi/MD5.h>
#include <gtest/gtest.h>
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>

#include <algorithm>
#include <random>
#include <vector>

#include "DigestText.h"

namespace {

using ReZididAzi::MD5;
using rztest::DigestText;

TEST(Md5, MatchesOpenSslOnRandomDataInRandomPieces) {
  std::mt19937 random(1321);
  for (int round = 0; round < 400; ++round) {
    // The first 200 rounds take each length from 0 to 199 once, which covers both sides of MD5's
    // 64-byte block edges; the other 200 draw lengths below 20000.
    const size_t length = round < 200 ? static_cast<size_t>(round) : random() % 20000;
    std::vector<unsigned char> data(length);
    for (unsigned char& byte : data) byte = static_cast<unsigned char>(random());
    unsigned char expected[MD5_DIGEST_LENGTH];
    ::MD5(data.data(), data.size(), expected);

    MD5 md5;
    ASSERT_TRUE(md5.Init().IsOK());
    for (size_t at = 0; at < length;) {
      // A piece is 0 to 149 bytes long: zero leaves at where it is and the loop draws again, while
      // 149 spans more than two blocks.
      const size_t piece = std::min<size_t>(length - at, random() % 150);
      md5.Update(data.data() + at, static_cast<uint32_t>(piece));
      at += piece;
    }
    md5.Final();
    ASSERT_EQ(DigestText(md5.GetDigest()), DigestText(expected)) << length;
  }
}

}  // namespace
