// MD5 digests: RFC 1321's suite, pieces, forks by copy and assignment.
#include <ReZididAzi/MD5.h>
#include <gtest/gtest.h>

#include <string>

#include "DigestText.h"

namespace {

using ReZididAzi::MD5;
using rztest::DigestText;

// Feeds the characters without the terminating zero. The length is cast to 32 bits, so a text must
// stay below 4 GiB.
void Absorb(MD5& md5, const std::string& text) {
  md5.Update(reinterpret_cast<const unsigned char*>(text.data()),
             static_cast<uint32_t>(text.size()));
}

std::string DigestOf(const std::string& text) {
  MD5 md5;
  // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
  // function that returns a string.
  EXPECT_TRUE(md5.Init().IsOK());
  Absorb(md5, text);
  md5.Final();
  return DigestText(md5.GetDigest());
}

TEST(Md5, Rfc1321Suite) {
  const struct {
    const char* message;
    const char* digest;
  } suite[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  // DigestOf returns a std::string, so the comparison with entry.digest is by characters and not
  // by pointer.
  for (const auto& entry : suite) EXPECT_EQ(DigestOf(entry.message), entry.digest);
}

TEST(Md5, InitAndFinalAloneDigestTheEmptyMessage) {
  MD5 md5;
  ASSERT_EQ(md5.Init().GetCode(), ReZididAzi::OK);
  md5.Final();
  EXPECT_EQ(DigestText(md5.GetDigest()), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Md5, PiecesDigestAsOneAndZeroLengthAbsorbsNothing) {
  MD5 md5;
  ASSERT_TRUE(md5.Init().IsOK());
  Absorb(md5, "ab");
  // The empty piece falls between two real ones, so it must leave the two bytes already absorbed
  // as they are.
  md5.Update(nullptr, 0);
  Absorb(md5, "c");
  md5.Final();
  EXPECT_EQ(DigestText(md5.GetDigest()), DigestOf("abc"));
}

TEST(Md5, CopyForksADigestInProgress) {
  MD5 source;
  ASSERT_TRUE(source.Init().IsOK());
  Absorb(source, "ab");
  MD5 fork(source);
  Absorb(fork, "c");
  fork.Final();
  // The source goes on only after the fork has finished; if the two shared their state, this
  // digest would not be that of abx.
  Absorb(source, "x");
  source.Final();
  EXPECT_EQ(DigestText(fork.GetDigest()), DigestOf("abc"));
  EXPECT_EQ(DigestText(source.GetDigest()), DigestOf("abx"));
}

TEST(Md5, AssignmentCopiesTheRunningState) {
  MD5 source;
  ASSERT_TRUE(source.Init().IsOK());
  Absorb(source, "ab");
  MD5 target;
  ASSERT_TRUE(target.Init().IsOK());
  // Gives the target a state of its own to lose: if any of it outlived the assignment, the digest
  // would not be that of abc.
  Absorb(target, "unrelated");
  target = source;
  Absorb(target, "c");
  target.Final();
  EXPECT_EQ(DigestText(target.GetDigest()), DigestOf("abc"));
}

TEST(Md5, InitAgainStartsOver) {
  MD5 md5;
  ASSERT_TRUE(md5.Init().IsOK());
  Absorb(md5, "discarded");
  // No Final comes before this second Init, so the nine bytes absorbed so far must be dropped
  // here.
  ASSERT_TRUE(md5.Init().IsOK());
  Absorb(md5, "abc");
  md5.Final();
  EXPECT_EQ(DigestText(md5.GetDigest()), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Md5, BeforeAnyFinalTheDigestIsZeroAndUpdateStaysInBounds) {
  MD5 md5;
  // Sixteen zero bytes, at two hexadecimal digits each, make 32 zeros.
  EXPECT_EQ(DigestText(md5.GetDigest()), std::string(32, '0'));
  // Without Init the context is the zeroed one: no fault, some digest.
  Absorb(md5, std::string(1000, 'z'));
  md5.Final();
}

}  // namespace
