// Blowfish: the published vectors in the library's byte order, the length
// rule, keying, and the handle functions.
#include <ReZididAzi/Blowfish.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "CipherBytes.h"

namespace {

using rztest::Bytes;
using rztest::Decrypted;
using rztest::Encrypted;
using rztest::FromHex;
using rztest::ReverseEachWord;

// Checks the cipher class against known vectors and against itself, then the handle functions
// against the class. Hex text becomes bytes, the Encrypted and Decrypted helpers work on copies of
// them, and whole buffers are compared, so a const input can serve several expectations. KeyText
// turns key bytes into a string because the cipher takes its password as a C string, which ends at
// the first zero byte.
std::string KeyText(const Bytes& key) {
  return std::string(key.begin(), key.end());
}

// The three fields are hex text, with the most significant byte of each half first. A key may have
// any whole number of bytes, while plain and cipher are one block of 16 digits.
struct Vector {
  const char* key;
  const char* plain;
  const char* cipher;
};

// Eric Young's ECB set and the variable-key set for the 8-byte data
// FEDCBA9876543210 (keys are prefixes of F0E1D2C3B4A5968778695A4B3C2D1E0F),
// those of them whose keys hold no zero byte.
constexpr Vector kPublished[] = {
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
    {"F0E1", "FEDCBA9876543210", "E91D21C1D961A6D6"},
    {"F0E1D2", "FEDCBA9876543210", "E9C2B70A1BC65CF3"},
    {"F0E1D2C3", "FEDCBA9876543210", "BE1E639408640F05"},
    {"F0E1D2C3B4", "FEDCBA9876543210", "B39E44481BDB1E6E"},
    {"F0E1D2C3B4A5", "FEDCBA9876543210", "9457AA83B1928C0D"},
    {"F0E1D2C3B4A596", "FEDCBA9876543210", "8BB77032F960629D"},
    {"F0E1D2C3B4A59687", "FEDCBA9876543210", "E87A244E2CC85E82"},
    {"F0E1D2C3B4A5968778", "FEDCBA9876543210", "15750E7A4F4EC577"},
    {"F0E1D2C3B4A596877869", "FEDCBA9876543210", "122BA70B3AB64AE0"},
    {"F0E1D2C3B4A5968778695A", "FEDCBA9876543210", "3A833C9AFFC537F6"},
    {"F0E1D2C3B4A5968778695A4B", "FEDCBA9876543210", "9409DA87A90F6BF2"},
    {"F0E1D2C3B4A5968778695A4B3C", "FEDCBA9876543210", "884F80625060B8B4"},
    {"F0E1D2C3B4A5968778695A4B3C2D", "FEDCBA9876543210", "1F85031C19E11968"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E", "FEDCBA9876543210", "79D9373A714CA34F"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F", "FEDCBA9876543210", "93142887EE3BE15C"},
};

TEST(Blowfish, PublishedVectorsHoldInLittleEndianHalves) {
  for (const Vector& vector : kPublished) {
    // The string is a temporary that is gone after this statement, so the cipher has to take in
    // the key while it is constructed. The key bytes keep their order; only the data halves are
    // reversed.
    const Blowfish cipher(KeyText(FromHex(vector.key)).c_str());
    // For example, 0123456789ABCDEF becomes 67452301EFCDAB89: each group of four bytes is turned
    // round, and the two halves keep their places.
    const Bytes plain = ReverseEachWord(FromHex(vector.plain));
    const Bytes expected = ReverseEachWord(FromHex(vector.cipher));
    EXPECT_EQ(Encrypted(cipher, plain), expected) << vector.key;
    EXPECT_EQ(Decrypted(cipher, expected), plain) << vector.key;
  }
}

TEST(Blowfish, RoundTripRestoresEveryWholeBlockLength) {
  const Blowfish cipher("round trip");
  // The fixed seed gives the same data on every run, so a failing block count can be reproduced.
  std::mt19937 random(7);
  for (size_t blocks = 1; blocks <= 40; ++blocks) {
    Bytes data(blocks * 8);
    for (unsigned char& byte : data) byte = static_cast<unsigned char>(random());
    const Bytes sealed = Encrypted(cipher, data);
    EXPECT_NE(sealed, data);
    EXPECT_EQ(Decrypted(cipher, sealed), data) << blocks;
  }
}

TEST(Blowfish, LengthsThatAreNotWholeBlocksTouchNothing) {
  const Blowfish cipher("key");
  for (const size_t length : {0, 1, 7, 9, 20, 63}) {
    // The buffer is 8 bytes longer than the length passed, so a cipher that rounded up to a whole
    // block would still write inside it and show up in the comparison. With length 9, rounding up
    // would touch 16 of the 17 bytes. It also gives length 0 a real buffer.
    Bytes data(length + 8, 0x5C);
    const Bytes before = data;
    cipher.Encrypt(data.data(), static_cast<uint32_t>(length));
    EXPECT_EQ(data, before) << length;
    cipher.Decrypt(data.data(), static_cast<uint32_t>(length), true);
    EXPECT_EQ(data, before) << length;
  }
}

TEST(Blowfish, EqualBlocksEncipherEqually) {
  const Blowfish cipher("codebook");
  // Sixteen equal bytes are two identical blocks. Without chaining between blocks, both halves of
  // the result must match.
  const Bytes sealed = Encrypted(cipher, Bytes(16, 0x42));
  EXPECT_TRUE(std::equal(sealed.begin(), sealed.begin() + 8, sealed.begin() + 8));
  // Data left untouched would pass the comparison of the halves too, so this rules that out.
  EXPECT_NE(sealed, Bytes(16, 0x42));
}

TEST(Blowfish, DecryptFlagChangesNothing) {
  const Blowfish cipher("flag");
  // Two blocks go through both flag values; the flag is accepted but must not alter the result.
  const Bytes sealed = Encrypted(cipher, FromHex("00112233445566778899AABBCCDDEEFF"));
  EXPECT_EQ(Decrypted(cipher, sealed, true), Decrypted(cipher, sealed, false));
}

TEST(Blowfish, EmptyPasswordIsTheUnkeyedCipher) {
  const Blowfish unkeyed;
  const Blowfish empty("");
  Blowfish reset("something");
  // Reset has to remove every trace of the earlier password, or the block below would encipher
  // differently from one under a cipher that never had a key.
  reset.Reset();
  const Bytes block = FromHex("0123456789ABCDEF");
  EXPECT_EQ(Encrypted(empty, block), Encrypted(unkeyed, block));
  EXPECT_EQ(Encrypted(reset, block), Encrypted(unkeyed, block));
  // Without this check the two above would also pass if keying had no effect at all.
  EXPECT_NE(Encrypted(Blowfish("x"), block), Encrypted(unkeyed, block));
}

TEST(Blowfish, OnlyTheFirst72PasswordCharactersMatter) {
  const std::string hundred(100, 'p');
  std::string changedLate = hundred;
  // Blowfish's key schedule mixes the password into 18 words of 4 bytes, 72 bytes in all. Index 72
  // is therefore the first character that no longer counts, and index 71 the last one that does.
  changedLate[72] = 'q';
  changedLate[99] = 'r';
  std::string changed71 = hundred;
  changed71[71] = 'q';
  const Bytes block = FromHex("0011223344556677");
  const Bytes sealed = Encrypted(Blowfish(hundred.c_str()), block);
  EXPECT_EQ(Encrypted(Blowfish(changedLate.c_str()), block), sealed);
  EXPECT_NE(Encrypted(Blowfish(changed71.c_str()), block), sealed);
}

TEST(Blowfish, SecondPasswordReplacesTheFirst) {
  Blowfish cipher("first");
  // The new password must start from the unkeyed state. Mixing it on top of the first key would
  // give another result than a cipher made with the second password alone.
  cipher.Set_Passwd("second");
  const Bytes block = FromHex("8899AABBCCDDEEFF");
  EXPECT_EQ(Encrypted(cipher, block), Encrypted(Blowfish("second"), block));
}

TEST(Blowfish, CopiesCarryTheWholeKey) {
  const Blowfish original("copied key");
  Blowfish assigned;
  // Assignment goes over an existing unkeyed cipher and the next line builds a new one, so both
  // ways of copying are covered.
  assigned = original;
  const Blowfish constructed(original);
  const Bytes block = FromHex("0F1E2D3C4B5A6978");
  EXPECT_EQ(Encrypted(assigned, block), Encrypted(original, block));
  EXPECT_EQ(Encrypted(constructed, block), Encrypted(original, block));
}

TEST(BlowfishHandles, HandlesCountUpAndAreNotReused) {
  const int first = CreateBF("one");
  const int second = CreateBF("two");
  // Handles are compared relative to the first one, because the functions share one table per
  // process and other tests may have taken numbers from it already. Nothing else may create a
  // handle while this test runs.
  EXPECT_EQ(second, first + 1);
  DeleteBF(first);
  const int third = CreateBF("three");
  EXPECT_EQ(third, second + 1);
  DeleteBF(second);
  DeleteBF(third);
}

TEST(BlowfishHandles, EncodeAndDecodeUseTheHandlesCipher) {
  const int handle = CreateBF("handle key");
  const Bytes plain = FromHex("0123456789ABCDEFFEDCBA9876543210");
  Bytes data = plain;
  Encode(handle, data.data(), static_cast<uint32_t>(data.size()));
  // Encode works in place, so the expected bytes come from a separate cipher with the same
  // password and the untouched plain copy.
  EXPECT_EQ(data, Encrypted(Blowfish("handle key"), plain));
  Decode(handle, data.data(), static_cast<uint32_t>(data.size()));
  EXPECT_EQ(data, plain);
  DeleteBF(handle);
}

TEST(BlowfishHandles, UnknownOrDeletedHandlesTouchNothing) {
  const int handle = CreateBF("soon gone");
  DeleteBF(handle);
  const Bytes plain = FromHex("0123456789ABCDEF");
  // The three are a handle just deleted, a negative number, and one far beyond the latest issued.
  for (const int unknown : {handle, -1, handle + 1000}) {
    Bytes data = plain;
    // Eight bytes are a whole block, so it is the handle and not the length rule that must stop
    // the call.
    Encode(unknown, data.data(), 8);
    EXPECT_EQ(data, plain);
    Decode(unknown, data.data(), 8);
    EXPECT_EQ(data, plain);
    DeleteBF(unknown);
  }
}

}  // namespace
