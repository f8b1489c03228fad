// The platform's digest library on its own, behind MD5: the same digests on
// every backend (the table was computed with OpenSSL), in pieces of any size.
#include <ReZididAzi/MD5.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DigestText.h"
#include "data/DigestLibrary.h"

namespace {

using ReZididAzi::MD5;
using ReZididAzi::detail::DigestLibrary;

// Drives the library over a context buffer that the caller owns: Init, then one Update for each
// piece, then Final, after which the digest is read at MD5::kDigestOffset. The library must be
// loaded before that. Data makes a repeatable pattern, i * 131 + 7 cut to a byte, which starts 7,
// 138, 13.
std::vector<unsigned char> Data(size_t size) {
  std::vector<unsigned char> data(size);
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<unsigned char>(i * 131 + 7);
  return data;
}

struct Context {
  // A plain byte array promises no alignment, so it is aligned here as for 32-bit words.
  alignas(uint32_t) unsigned char bytes[MD5::kContextSize] = {};

  std::string Hex() const {
    return rztest::DigestText(bytes + MD5::kDigestOffset);
  }
};

// The piece size must not be zero, or the loop would never advance. Empty data gets no Update at
// all, only Init and Final.
std::string Digest(const DigestLibrary& library, const std::vector<unsigned char>& data,
                   size_t piece) {
  Context context;
  library.Init(context.bytes);
  for (size_t at = 0; at < data.size(); at += piece) {
    // The last piece may be shorter: 65 bytes in pieces of 64 go in as 64 and 1.
    const size_t length = std::min(piece, data.size() - at);
    library.Update(context.bytes, data.data() + at, static_cast<uint32_t>(length));
  }
  library.Final(context.bytes);
  return context.Hex();
}

TEST(DigestLibrary, LoadsAndFrees) {
  DigestLibrary library;
  EXPECT_FALSE(library.IsLoaded());
  ASSERT_TRUE(library.Load());
  EXPECT_TRUE(library.IsLoaded());
  library.Free();
  EXPECT_FALSE(library.IsLoaded());
  // A freed library must be able to load again.
  EXPECT_TRUE(library.Load());
}

TEST(DigestLibrary, SameDigestsInPiecesOfAnySize) {
  // MD5 padding adds at least 9 bytes, so 55 bytes still fit one 64-byte block and 56 need a
  // second; 119 and 120 straddle the next such edge.
  const struct {
    size_t size;
    const char* digest;
  } table[] = {
      {0, "d41d8cd98f00b204e9800998ecf8427e"},     {1, "89e74e640b8c46257a29de0616794d5d"},
      {55, "852e13533f66e414bbbbb3348de4f81f"},    {56, "98e8cb3457434649644b5fe9f4e5e4fa"},
      {57, "d04618e1f7181650056a79ed93eaef2a"},    {63, "c9803ddca3b148d91d5f214be64197d4"},
      {64, "bc00c8534af1e5aef0ede584d8ad5bc3"},    {65, "4e114d3e0baf5ace365e0552a3273291"},
      {119, "e0c0cb3cbc027ba4d5a6c983754f2dc1"},   {120, "3d7a96a57e721a4e2c2cbe55937e10e2"},
      {127, "886a64f47659d525b55b12fac127c4a1"},   {128, "154b8c17cfb174384edd9557e3e64e2b"},
      {1000, "0b8ae90ded6089334e353eb2669ab5e6"},  {4096, "1b05496787e27a63f913493bfeaad6fd"},
      {65537, "c86dd3c51b98fec34b50253fd260235a"},
  };
  DigestLibrary library;
  ASSERT_TRUE(library.Load());
  for (const auto& entry : table) {
    const std::vector<unsigned char> data = Data(entry.size);
    // The last piece size passes everything in one call and stays above zero for the empty entry.
    for (const size_t piece : {size_t{1}, size_t{7}, size_t{64}, size_t{1000}, entry.size + 1}) {
      EXPECT_EQ(Digest(library, data, piece), entry.digest) << entry.size << " by " << piece;
    }
  }
}

}  // namespace
