// rztool's number reader: the same reading for every subcommand.
#include "Arguments.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

// An accepted word has `expected`; a refused one (`expectedWhy` not empty)
// says exactly why.
template <typename T>
void ExpectReading(const std::optional<T>& value, const std::string& why, T expected,
                   const char* expectedWhy) {
  // The empty reason marks an accepted word. why is then shown only as the message of a failed
  // check, not compared.
  if (*expectedWhy == '\0') {
    // Must hold before the value is read through *. A failing ASSERT leaves this helper only, so
    // the table's loop goes on with its next row.
    ASSERT_TRUE(value.has_value()) << why;
    EXPECT_EQ(*value, expected);
  } else {
    EXPECT_FALSE(value.has_value());
    EXPECT_EQ(why, expectedWhy);
  }
}

// The largest 32-bit value: 4294967295 is accepted against it and 4294967296 refused.
constexpr std::uint64_t kU32 = 0xFFFFFFFFu;
constexpr std::uint64_t kU64 = std::numeric_limits<std::uint64_t>::max();

struct UnsignedCase {
  const char* text;
  std::uint64_t max;
  // Ignored for a refused word, whose rows hold 0 here.
  std::uint64_t value;  // when accepted
  const char* why;      // empty when accepted
};

TEST(Arguments, ParseUnsignedTable) {
  const UnsignedCase cases[] = {
      {"0", kU32, 0, ""},
      {"30", kU32, 30, ""},
      {"030", kU32, 30, ""},  // leading zeros stay decimal
      {"0x1E", kU32, 30, ""},
      {"0X1e", kU32, 30, ""},
      {"4294967295", kU32, 4294967295u, ""},
      {"0xFFFFFFFF", kU32, 4294967295u, ""},
      {"18446744073709551615", kU64, kU64, ""},
      {"4294967296", kU32, 0, "out of range: 4294967296"},
      {"0x100000000", kU32, 0, "out of range: 0x100000000"},
      {"18446744073709551616", kU64, 0, "out of range: 18446744073709551616"},
      {"99999999999999999999999", kU64, 0, "out of range: 99999999999999999999999"},
      {"abc", kU32, 0, "not a number: abc"},
      {"", kU32, 0, "not a number: "},
      {"12abc", kU32, 0, "not a number: 12abc"},
      {"0x", kU32, 0, "not a number: 0x"},
      {"0xG", kU32, 0, "not a number: 0xG"},
      {"1E", kU32, 0, "not a number: 1E"},
      {"-1", kU32, 0, "not a number: -1"},
      {"+1", kU32, 0, "not a number: +1"},
      {" 1", kU32, 0, "not a number:  1"},
      {"1 ", kU32, 0, "not a number: 1 "},
  };
  for (const UnsignedCase& c : cases) {
    // The checks fail inside ExpectReading, where the line number is the same for each row; the
    // trace adds the word that was read.
    SCOPED_TRACE(c.text);
    // New for each row, so a reason left by one word cannot pass for that of the next.
    std::string why;
    ExpectReading(rztool::ParseUnsigned(c.text, c.max, why), why, c.value, c.why);
  }
}

struct SignedCase {
  const char* text;
  std::int64_t min;
  std::int64_t max;
  std::int64_t value;
  const char* why;
};

// The magnitude of the smallest value is one above the largest: 9223372036854775808 is accepted
// after a minus sign and refused without it. A refusal repeats the word as typed, so -0 against a
// minimum of 1 is reported as -0, not 0.
TEST(Arguments, ParseSignedTable) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  const SignedCase cases[] = {
      {"42", kMin, kMax, 42, ""},
      {"-42", kMin, kMax, -42, ""},
      {"042", kMin, kMax, 42, ""},
      {"-0x10", kMin, kMax, -16, ""},
      {"-9223372036854775808", kMin, kMax, kMin, ""},
      {"9223372036854775807", kMin, kMax, kMax, ""},
      {"9223372036854775808", kMin, kMax, 0, "out of range: 9223372036854775808"},
      {"-9223372036854775809", kMin, kMax, 0, "out of range: -9223372036854775809"},
      {"-1", 0, 10, 0, "out of range: -1"},
      {"-0", 1, 10, 0, "out of range: -0"},
      {"11", 0, 10, 0, "out of range: 11"},
      {"-", kMin, kMax, 0, "not a number: -"},
      {"--5", kMin, kMax, 0, "not a number: --5"},
      {"-+5", kMin, kMax, 0, "not a number: -+5"},
      {"5-", kMin, kMax, 0, "not a number: 5-"},
  };
  for (const SignedCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::string why;
    // Reading takes both bounds into account: -1 is a number but lies below a minimum of 0, so it
    // is out of range, while --5 is no number at all.
    ExpectReading(rztool::ParseSigned(c.text, c.min, c.max, why), why, c.value, c.why);
  }
}

}  // namespace
