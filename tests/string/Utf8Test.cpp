// The UTF-8 converter, seen through String: narrow text read back wide and
// wide text read back narrow. The wide form is UTF-32 where wchar_t has 32
// bits and UTF-16 on Windows, where the platform's converter does the work:
// there it is also the reference for ill-formed input, which it replaces in
// its own way. Wine 8.0 gives fewer U+FFFD than the Unicode practice for
// encoded surrogates, overlong and out-of-range forms (ED A0 80, F4 90 80 80,
// E0 80 80), and drops the ASCII byte after a two-byte start of a four-byte
// sequence (F1 BF 41 gives one U+FFFD and no "A").
#include <ReZididAzi/String.h>
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#endif

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "ScalarUtf8.h"

namespace ReZididAzi {
namespace {

using rztest::Utf8Of;

// The length is passed explicitly so that a text with an embedded NUL reaches String whole, and
// the tests can see that the conversion ends there.
std::wstring ToWide(const std::string& bytes) {
  const String text(bytes.data(), static_cast<unsigned int>(bytes.size()));
  return text.GetUnicode();
}

// The counterpart of ToWide, again with an explicit length, counted in wide units rather than
// characters or bytes.
std::string ToNarrow(const std::wstring& units) {
  const String text(units.data(), static_cast<unsigned int>(units.size()));
  return text.GetAscii();
}

// Taken from the width of wchar_t, not from the platform macro, since the width alone decides
// whether a scalar above U+FFFF needs two units.
constexpr bool kUtf16 = sizeof(wchar_t) == 2;

// A value in the wide form: a scalar above U+FFFF as a surrogate pair in
// UTF-16, every other value as one unit.
void AppendValue(std::wstring& units, std::uint32_t v) {
  // The upper bound keeps values past the Unicode range out of the pair arithmetic, whose first
  // half would otherwise run past the high surrogates.
  if (kUtf16 && v > 0xFFFF && v <= 0x10FFFF) {
    // For 0x1F600 the offset is 0xF600: its upper bits, 0x3D, give 0xD83D, and its low ten bits,
    // 0x200, give 0xDE00.
    units.push_back(static_cast<wchar_t>(0xD800 + ((v - 0x10000) >> 10)));
    units.push_back(static_cast<wchar_t>(0xDC00 + ((v - 0x10000) & 0x3FF)));
  } else {
    units.push_back(static_cast<wchar_t>(v));
  }
}

// Surrogate values pass through as single units, so a case can spell out an ill-formed sequence,
// or a UTF-16 pair by its halves.
std::wstring Units(std::initializer_list<std::uint32_t> values) {
  std::wstring units;
  for (const std::uint32_t v : values) AppendValue(units, v);
  return units;
}

// The replacement character. It is short because the tables repeat it up to six times in a case;
// encoded as UTF-8 it is EF BF BD.
constexpr std::uint32_t R = 0xFFFD;

// --- Reference coders, written for clarity rather than speed. ---

// The well-formed byte sequences, one row per range of first bytes.
struct Row {
  // Also the number of entries used in the two arrays. Later entries are zero and are not
  // compared, as Matched stops at this length.
  std::size_t length;
  // Inclusive bounds for each byte position, paired with the entry of the same index in `high`.
  unsigned char low[4];
  unsigned char high[4];
};
// Only the second byte's range varies between rows of one length. E0 starts at A0 and F0 at 90 to
// shut out overlong forms, ED ends at 9F to shut out surrogates, and F4 ends at 8F to stay within
// U+10FFFF. C0, C1 and F5 to FF are in no row. The first-byte ranges do not overlap, so at most
// one row can match a given lead.
constexpr Row kWellFormed[] = {
    {1, {0x00}, {0x7F}},
    {2, {0xC2, 0x80}, {0xDF, 0xBF}},
    {3, {0xE0, 0xA0, 0x80}, {0xE0, 0xBF, 0xBF}},
    {3, {0xE1, 0x80, 0x80}, {0xEC, 0xBF, 0xBF}},
    {3, {0xED, 0x80, 0x80}, {0xED, 0x9F, 0xBF}},
    {3, {0xEE, 0x80, 0x80}, {0xEF, 0xBF, 0xBF}},
    {4, {0xF0, 0x90, 0x80, 0x80}, {0xF0, 0xBF, 0xBF, 0xBF}},
    {4, {0xF1, 0x80, 0x80, 0x80}, {0xF3, 0xBF, 0xBF, 0xBF}},
    {4, {0xF4, 0x80, 0x80, 0x80}, {0xF4, 0x8F, 0xBF, 0xBF}},
};

// How many bytes from `at` fit the row, in order.
std::size_t Matched(const Row& row, const std::string& bytes, std::size_t at) {
  std::size_t n = 0;
  // The end of the text ends the match like a wrong byte does, so a truncated sequence yields the
  // length of its valid prefix: E2 82 at the end gives 2.
  while (n < row.length && at + n < bytes.size()) {
    // Where char is signed, bytes from 0x80 up would be negative and fall below every lower bound
    // without this cast.
    const auto b = static_cast<unsigned char>(bytes[at + n]);
    if (b < row.low[n] || b > row.high[n]) break;
    ++n;
  }
  return n;
}

// Expects a sequence that already matched a row in full; it checks neither the bytes nor the
// bounds. E2 82 AC gives 2, then 0x82, then 0x20AC.
std::uint32_t ValueOf(const std::string& bytes, std::size_t at, std::size_t length) {
  // Indexed by sequence length, from 1 to 4; each mask keeps the payload bits of the lead byte.
  // Entry 0 is a filler.
  static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  std::uint32_t value = static_cast<unsigned char>(bytes[at]) & kLeadMask[length];
  for (std::size_t i = 1; i < length; ++i) {
    value = value << 6 | (static_cast<unsigned char>(bytes[at + i]) & 0x3Fu);
  }
  return value;
}

// The Unicode practice: a well-formed sequence gives its value; otherwise
// the longest prefix of one (at least one byte) gives U+FFFD. Stops at the
// first NUL.
std::wstring PracticeDecode(const std::string& bytes) {
  std::wstring out;
  std::size_t at = 0;
  while (at < bytes.size() && bytes[at] != '\0') {
    // Starting at 1 makes a byte that fits no row count as one bad byte, and guarantees that the
    // loop moves forward.
    std::size_t longest = 1;
    bool whole = false;
    for (const Row& row : kWellFormed) {
      const std::size_t n = Matched(row, bytes, at);
      // A full match is final, because no other row can accept the same first byte.
      if (n == row.length) {
        AppendValue(out, ValueOf(bytes, at, n));
        at += n;
        whole = true;
        break;
      }
      // E1 80 E2 matches two bytes of a row, so E1 80 becomes one U+FFFD and decoding resumes at
      // E2. In F0 80 80 80 the second byte already fails, so each of the four bytes gives its own
      // U+FFFD.
      if (n > longest) longest = n;
    }
    // The position has already moved past the sequence; going on would add a replacement for it
    // and skip further bytes.
    if (whole) continue;
    out.push_back(static_cast<wchar_t>(0xFFFD));
    at += longest;
  }
  return out;
}

// Excludes surrogates as well as values past the Unicode range; both become U+FFFD when encoded.
bool IsScalar(std::uint32_t v) {
  return v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF);
}

// A 32-bit wchar_t may be signed. As an unsigned value, a negative unit becomes a huge number,
// which IsScalar rejects instead of taking it for a small one.
std::uint32_t UnitValue(wchar_t unit) {
  return kUtf16 ? static_cast<std::uint16_t>(unit) : static_cast<std::uint32_t>(unit);
}

// Every scalar (a surrogate pair in UTF-16 is one) as UTF-8, every other
// unit as U+FFFD. Stops at the first NUL.
std::string PracticeEncode(const std::wstring& units) {
  std::string out;
  for (std::size_t i = 0; i < units.size() && units[i] != 0; ++i) {
    std::uint32_t v = UnitValue(units[i]);
    // Unsigned subtraction tests both ends of the range at once: a value below 0xD800 wraps round
    // to a large number and fails the comparison.
    const bool high = v - 0xD800 < 0x400;
    // Pairs are joined in UTF-16 only. In UTF-32 the two halves stay separate non-scalars and give
    // two replacements. A high surrogate in the last unit fails the bounds check and is replaced
    // too.
    if (kUtf16 && high && i + 1 < units.size() && UnitValue(units[i + 1]) - 0xDC00 < 0x400) {
      // The increment consumes the low surrogate, so the loop does not visit it again. For D83D
      // DE00 the sum is 0x10000 + 0xF400 + 0x200 = 0x1F600.
      v = 0x10000 + ((v - 0xD800) << 10) + (UnitValue(units[++i]) - 0xDC00);
    }
    out += Utf8Of(IsScalar(v) ? v : R);
  }
  return out;
}

// The platform converter called directly, on the text up to its first NUL.
#if defined(_WIN32)
constexpr bool kPlatformConverter = true;

// One wide unit per byte is enough room: a four-byte form needs two units, and shorter forms need
// one. An empty text makes the call return 0, which leaves the result empty.
std::wstring ReferenceDecode(const std::string& bytes) {
  const int size = static_cast<int>(std::find(bytes.begin(), bytes.end(), '\0') - bytes.begin());
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  // With flags of 0 ill-formed bytes are replaced; a strict flag would make the whole call fail
  // instead.
  const int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, out.data(), size);
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::string ReferenceEncode(const std::wstring& units) {
  const int size = static_cast<int>(std::find(units.begin(), units.end(), L'\0') - units.begin());
  // Three bytes per unit suffice: a single unit takes at most three, and a surrogate pair takes
  // four for its two units.
  std::string out(static_cast<std::size_t>(size) * 3, '\0');
  const int length = WideCharToMultiByte(CP_UTF8, 0, units.data(), size, out.data(),
                                         static_cast<int>(out.size()), nullptr, nullptr);
  out.resize(static_cast<std::size_t>(length));
  return out;
}
#else
constexpr bool kPlatformConverter = false;

// Here the practice coder is itself the reference, so comparisons against it also fix the exact
// number of replacements.
std::wstring ReferenceDecode(const std::string& bytes) {
  return PracticeDecode(bytes);
}

std::string ReferenceEncode(const std::wstring& units) {
  return PracticeEncode(units);
}
#endif

// Where the platform converts, it decides how ill-formed text is replaced.
template <typename Text, typename Replacement>
bool ReplacementIsThePlatforms(const Text& expected, const Replacement& replacement) {
  // Looks at the expected text, not the input: once that contains a replacement, a platform
  // converter may rightly give another result, and the caller skips the comparison with the table.
  return kPlatformConverter && expected.find(replacement) != Text::npos;
}

// --- Fixed cases. ---

struct DecodeCase {
  // Doubles as the suffix of the generated test name, so it must be unique and made of letters and
  // digits.
  const char* name;
  // A std::string rather than a pointer, so that cases with an embedded NUL can give their length.
  std::string bytes;
  std::wstring expected;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, GivesOneReplacementPerMaximalSubpart) {
  const DecodeCase& c = GetParam();
  // Holds the table and the practice coder against each other, so that a mistake in either shows
  // up apart from a fault in the converter.
  EXPECT_EQ(PracticeDecode(c.bytes), c.expected) << "the reference disagrees";
  EXPECT_EQ(ToWide(c.bytes), ReferenceDecode(c.bytes));
  // Well-formed cases must match the table on every platform; those with replacements do so only
  // where the practice coder is the reference.
  if (!ReplacementIsThePlatforms(c.expected, static_cast<wchar_t>(R))) {
    EXPECT_EQ(ToWide(c.bytes), c.expected);
  }
}

// Literals are split after a hex escape when a hex digit follows, since "\x80b" would read as one
// longer escape. TruncatedRuns divides into E1 80, E2, F0 91 92 and F1 BF, one replacement each,
// before the A. In NulEndsTruncated the NUL cuts E2 82 short, and the AC after it is not decoded.
INSTANTIATE_TEST_SUITE_P(
    Utf8, DecodeTable,
    ::testing::Values(DecodeCase{"Empty", "", L""}, DecodeCase{"Ascii", "abc", L"abc"},
                      DecodeCase{"TwoBytes", "\xC3\xA9", Units({0xE9})},
                      DecodeCase{"SmallestTwoBytes", "\xC2\x80", Units({0x80})},
                      DecodeCase{"SmallestThreeBytes", "\xE0\xA0\x80", Units({0x800})},
                      DecodeCase{"LastBeforeSurrogates", "\xED\x9F\xBF", Units({0xD7FF})},
                      DecodeCase{"FirstAfterSurrogates", "\xEE\x80\x80", Units({0xE000})},
                      DecodeCase{"NonCharacterFFFF", "\xEF\xBF\xBF", Units({0xFFFF})},
                      DecodeCase{"SmallestFourBytes", "\xF0\x90\x80\x80", Units({0x10000})},
                      DecodeCase{"Emoji", "\xF0\x9F\x98\x80", Units({0x1F600})},
                      DecodeCase{"LargestScalar", "\xF4\x8F\xBF\xBF", Units({0x10FFFF})},
                      DecodeCase{"StrayContinuation", "\x80", Units({R})},
                      DecodeCase{"TwoStrayContinuations", "\x80\xBF", Units({R, R})},
                      DecodeCase{"StrayInsideAscii",
                                 "a\x80"
                                 "b",
                                 Units({'a', R, 'b'})},
                      DecodeCase{"OverlongC0", "\xC0\x80", Units({R, R})},
                      DecodeCase{"OverlongC1", "\xC1\xBF", Units({R, R})},
                      DecodeCase{"OverlongE0", "\xE0\x80\x80", Units({R, R, R})},
                      DecodeCase{"OverlongE0High", "\xE0\x9F\xBF", Units({R, R, R})},
                      DecodeCase{"OverlongF0", "\xF0\x80\x80\x80", Units({R, R, R, R})},
                      DecodeCase{"OverlongF0High", "\xF0\x8F\xBF\xBF", Units({R, R, R, R})},
                      DecodeCase{"HighSurrogate", "\xED\xA0\x80", Units({R, R, R})},
                      DecodeCase{"LowSurrogate", "\xED\xBF\xBF", Units({R, R, R})},
                      DecodeCase{"SurrogatePair", "\xED\xA0\xBD\xED\xB8\x80",
                                 Units({R, R, R, R, R, R})},
                      DecodeCase{"AboveMaximum", "\xF4\x90\x80\x80", Units({R, R, R, R})},
                      DecodeCase{"LeadF5", "\xF5\x80\x80\x80", Units({R, R, R, R})},
                      DecodeCase{"FiveByteForm", "\xF8\x88\x80\x80\x80", Units({R, R, R, R, R})},
                      DecodeCase{"LeadFE", "\xFE", Units({R})},
                      DecodeCase{"LeadFF", "\xFF", Units({R})},
                      DecodeCase{"TruncatedTwo", "\xC2", Units({R})},
                      DecodeCase{"TruncatedTwoThenAscii",
                                 "\xC2"
                                 "a",
                                 Units({R, 'a'})},
                      DecodeCase{"TruncatedThree", "\xE0\xA0", Units({R})},
                      DecodeCase{"TruncatedThreeThenAscii",
                                 "\xE0\xA0"
                                 "a",
                                 Units({R, 'a'})},
                      DecodeCase{"TruncatedThreeAtLead", "\xEF", Units({R})},
                      DecodeCase{"TruncatedFour", "\xF0\x90\x80", Units({R})},
                      DecodeCase{"TruncatedFourShort", "\xF0\x90", Units({R})},
                      DecodeCase{"TruncatedFourThenAscii",
                                 "\xF0\x90\x80"
                                 "a",
                                 Units({R, 'a'})},
                      DecodeCase{"TruncatedThenLead", "\xE1\x80\xE2\x82\xAC", Units({R, 0x20AC})},
                      // The example of the Unicode Standard's chapter on conformance.
                      DecodeCase{"StandardExample",
                                 "a\xF1\x80\x80\xE1\x80\xC2"
                                 "b\x80"
                                 "c\x80\xBF"
                                 "d",
                                 Units({'a', R, R, R, 'b', R, 'c', R, R, 'd'})},
                      DecodeCase{"TruncatedRuns", "\xE1\x80\xE2\xF0\x91\x92\xF1\xBF\x41",
                                 Units({R, R, R, R, 'A'})},
                      DecodeCase{"StopsAtNul", std::string("ab\0cd", 5), L"ab"},
                      DecodeCase{"NulEndsTruncated", std::string("\xE2\x82\0\xAC", 4), Units({R})}),
    [](const ::testing::TestParamInfo<DecodeCase>& param) { return param.param.name; });

struct EncodeCase {
  const char* name;
  std::wstring units;
  std::string expected;
};

void PrintTo(const EncodeCase& c, std::ostream* os) {
  *os << c.name;
}

class EncodeTable : public ::testing::TestWithParam<EncodeCase> {};

// Follows the same three steps as the decode table, with the replacement searched for in its UTF-8
// form.
TEST_P(EncodeTable, GivesUtf8WithReplacementForNonScalars) {
  const EncodeCase& c = GetParam();
  EXPECT_EQ(PracticeEncode(c.units), c.expected) << "the reference disagrees";
  EXPECT_EQ(ToNarrow(c.units), ReferenceEncode(c.units));
  if (!ReplacementIsThePlatforms(c.expected, std::string("\xEF\xBF\xBD"))) {
    EXPECT_EQ(ToNarrow(c.units), c.expected);
  }
}

// Built by a function because the cases depend on the width of wchar_t; a fixed list could not
// leave some of them out.
std::vector<EncodeCase> EncodeCases() {
  std::vector<EncodeCase> cases = {
      EncodeCase{"Empty", L"", ""},
      EncodeCase{"Ascii", L"abc", "abc"},
      EncodeCase{"TwoBytes", Units({0xE9}), "\xC3\xA9"},
      EncodeCase{"Boundaries", Units({0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF}),
                 "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
      EncodeCase{"HighSurrogate", Units({'a', 0xD800, 'b'}),
                 "a\xEF\xBF\xBD"
                 "b"},
      EncodeCase{"LowSurrogate", Units({0xDFFF}), "\xEF\xBF\xBD"},
      EncodeCase{"LowBeforeHigh", Units({0xDE00, 0xD83D}), "\xEF\xBF\xBD\xEF\xBF\xBD"},
      EncodeCase{"StopsAtNul", std::wstring(L"ab\0cd", 5), "ab"},
  };
  // An ordinary condition, so both branches must compile on every platform even though one of them
  // runs.
  if (kUtf16) {
    // In UTF-16 a pair is one scalar.
    cases.push_back(EncodeCase{"PairIsOneScalar", Units({0xD83D, 0xDE00}), "\xF0\x9F\x98\x80"});
  } else {
    // Values that UTF-16 units cannot hold.
    cases.push_back(
        EncodeCase{"PairIsTwoSurrogates", Units({0xD83D, 0xDE00}), "\xEF\xBF\xBD\xEF\xBF\xBD"});
    // The first value past the Unicode range. A 16-bit unit would keep only its low bits, which
    // are zero, and the text would end there.
    cases.push_back(EncodeCase{"AboveMaximum", Units({0x110000}), "\xEF\xBF\xBD"});
    cases.push_back(EncodeCase{"Largest", Units({0x7FFFFFFF}), "\xEF\xBF\xBD"});
    // With a signed 32-bit wchar_t these units are -1 and the smallest value, so they check that a
    // negative unit is not taken for ASCII.
    cases.push_back(
        EncodeCase{"Negative", Units({0xFFFFFFFF, 0x80000000}), "\xEF\xBF\xBD\xEF\xBF\xBD"});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Utf8, EncodeTable, ::testing::ValuesIn(EncodeCases()),
                         [](const ::testing::TestParamInfo<EncodeCase>& param) {
                           return param.param.name;
                         });

// A scalar above U+FFFF is two wide units in UTF-16, one in UTF-32; lengths
// count units.
TEST(Utf8, ScalarsAboveTheBasicPlaneAreTwoUnitsInUtf16) {
  const std::wstring wide = ToWide("a\xF0\x9F\x98\x80");
  // One unit for the letter, plus two for the surrogate pair or one for the single UTF-32 unit.
  const std::size_t units = kUtf16 ? 3 : 2;
  ASSERT_EQ(wide.size(), units);
  EXPECT_EQ(String(wide.c_str()).GetLength(), units);
  EXPECT_EQ(ToNarrow(wide), "a\xF0\x9F\x98\x80");
}

// --- Long texts: the stack scratch area holds fewer than 4096 units. ---

TEST(Utf8, EveryScalarValueRoundTrips) {
  std::wstring all;
  // Starts at 1 because a NUL would end the text and hide everything after it.
  for (std::uint32_t v = 1; v <= 0x10FFFF; ++v) {
    if (IsScalar(v)) AppendValue(all, v);
  }
  const std::string narrow = ToNarrow(all);
  EXPECT_EQ(narrow, ReferenceEncode(all));
  // The input holds scalars alone, so nothing may be replaced and the round trip must be exact, on
  // Windows as well.
  EXPECT_EQ(ToWide(narrow), all);
}

// The piece must not be empty, or the loop would not end for a positive size.
std::string Repeat(const std::string& piece, std::size_t bytes) {
  std::string out;
  while (out.size() < bytes) out += piece;
  out.resize(bytes);
  return out;
}

TEST(Utf8, LengthsAroundTheScratchSizeConvertWhole) {
  // The last piece is ill-formed in itself: each repetition is an ASCII letter followed by a
  // three-byte form that lacks its last byte.
  const std::string pieces[] = {"a", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "x\xE2\x82"};
  for (const std::string& piece : pieces) {
    // At 4096 bytes the three-byte piece fits 1365 times, which is 4095 bytes, and the cut leaves
    // a lone lead byte at the end.
    for (std::size_t bytes = 4090; bytes <= 4100; ++bytes) {
      // Cutting the repetition may leave a truncated sequence at the end.
      const std::string text = Repeat(piece, bytes);
      const std::wstring wide = ToWide(text);
      ASSERT_EQ(wide, ReferenceDecode(text)) << piece.size() << "-byte piece, " << bytes;
      // Encodes the decoded text again, so the way back is tested at nearby lengths, replacements
      // included.
      ASSERT_EQ(ToNarrow(wide), ReferenceEncode(wide)) << piece.size() << "-byte piece, " << bytes;
    }
  }
}

TEST(Utf8, WideLengthsAroundTheScratchSizeConvertWhole) {
  // Under 4096 units, but more than 4096 bytes once encoded, and past it.
  for (const std::uint32_t value : {0x41u, 0xE9u, 0x4E2Du, 0x1F600u, 0xD800u}) {
    // At 4094 units, 0xE9 already takes 8188 bytes, so the output outgrows 4096 even where the
    // input does not.
    for (std::size_t units = 4094; units <= 4098; ++units) {
      // Every element is one unit. With a 16-bit wchar_t the cast turns 0x1F600 into 0xF600, an
      // ordinary three-byte character and not a pair.
      const std::wstring wide(units, static_cast<wchar_t>(value));
      const std::string narrow = ToNarrow(wide);
      ASSERT_EQ(narrow, ReferenceEncode(wide)) << std::hex << value << std::dec << ", " << units;
      ASSERT_EQ(ToWide(narrow), ReferenceDecode(narrow));
    }
  }
}

// Long texts pass through the scratch area in chunks of 4096 units: no
// sequence, well-formed or not, may decode differently for lying across a
// cut.
TEST(Utf8, SequencesAcrossAChunkCutDecodeAsWhole) {
  // Whole sequences, truncated ones, stray continuations, one continuation too many, an overlong
  // form, a surrogate and a lead cut off by another lead.
  const std::string pieces[] = {"\xC3\xA9",     "\xE4\xB8\xAD",     "\xF0\x9F\x98\x80",
                                "\xF0\x9F\x98", "\x80\x80\x80\x80", "\xF0\x9F\x98\x80\x80",
                                "\xE0\x80\xBF", "\xED\xA0\x80",     "\xC3\xF0\x9F"};
  for (const std::string& piece : pieces) {
    for (const std::size_t cut : {std::size_t{4096}, std::size_t{8192}}) {
      // The longest piece has five bytes, so these starts place it ending right at the cut, split
      // at each of its inner positions, starting on the cut and starting just after it.
      for (std::size_t at = cut - 5; at <= cut + 1; ++at) {
        // The tail carries the text past the cut, so the piece is not at the end of the input, and
        // a truncated piece is followed by ASCII.
        const std::string text = std::string(at, 'a') + piece + std::string(5000, 'b');
        const std::wstring wide = ToWide(text);
        ASSERT_EQ(wide, ReferenceDecode(text)) << "piece at " << at;
        ASSERT_EQ(ToNarrow(wide), ReferenceEncode(wide)) << "piece at " << at;
      }
    }
  }
}

TEST(Utf8, IllFormedEndOfALongTextIsReplaced) {
  const std::string text = std::string(5000, 'a') + "\xF0\x9F\x98";
  const std::wstring wide = ToWide(text);
  // The three bytes are one truncated sequence and give a single replacement after the 5000
  // letters. This is asserted without the reference, so it binds the platform converter too.
  ASSERT_EQ(wide.size(), 5001u);
  EXPECT_EQ(wide.back(), static_cast<wchar_t>(0xFFFD));
}

// --- Randomized comparison with the reference coders. ---

std::string RandomBytes(std::mt19937& random, std::size_t pieces) {
  // Bytes at the edges of the ranges in kWellFormed, or just outside them, where a wrong
  // comparison would show.
  static const unsigned char kTricky[] = {0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0,
                                          0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xED, 0xEF,
                                          0xF0, 0xF1, 0xF4, 0xF5, 0xF8, 0xFF};
  std::string out;
  for (std::size_t i = 0; i < pieces; ++i) {
    // Two of the six outcomes reach the default branch, so about a third of the pieces are encoded
    // scalars.
    switch (random() % 6) {
      case 0:
        out += static_cast<char>('a' + random() % 26);
        break;
      case 1:
        // Gives 1 to 255, leaving out the NUL that would end the text early.
        out += static_cast<char>(1 + random() % 255);
        break;
      case 2:
        out += static_cast<char>(kTricky[random() % sizeof kTricky]);
        break;
      case 3:
        out += std::string(1 + random() % 20, 'z');
        break;
      default: {
        std::uint32_t v = random() % 0x110000;
        // Surrogates have no well-formed encoding, so another three-byte value stands in for them.
        if (!IsScalar(v)) v = 0xFFFD;
        std::string encoded = Utf8Of(v);
        // Cuts one encoding in four by at least one byte, possibly down to nothing; the next piece
        // then follows a truncated sequence.
        if (random() % 4 == 0) encoded.resize(random() % encoded.size());
        out += encoded;
      }
    }
  }
  return out;
}

TEST(Utf8, RandomBytesDecodeAsTheReferenceDoes) {
  // The fixed seed makes the texts the same on every run, so the iteration number in a failure
  // message is enough to find the text again.
  std::mt19937 random(20240611);
  for (int i = 0; i < 20000; ++i) {
    // Every 500th text, the first included, is long, which makes 40 of the 20000; the others have
    // fewer than 40 pieces.
    const std::size_t pieces = i % 500 == 0 ? 3000 : random() % 40;
    const std::string bytes = RandomBytes(random, pieces);
    const std::wstring wide = ToWide(bytes);
    ASSERT_EQ(wide, ReferenceDecode(bytes)) << "iteration " << i;
    ASSERT_EQ(ToNarrow(wide), ReferenceEncode(wide)) << "iteration " << i;
  }
}

TEST(Utf8, RandomUnitsEncodeAsTheReferenceDoes) {
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    std::wstring units;
    // Counts the rounds of the loop below; a run of ASCII can make the text longer.
    const std::size_t count = i % 500 == 0 ? 5000 : random() % 40;
    for (std::size_t n = 0; n < count; ++n) {
      std::uint32_t v;
      switch (random() % 6) {
        case 0:
          v = 1 + random() % 0x7F;
          break;
        case 4:
          // A run of ASCII, long enough at times to fill a block.
          for (std::size_t run = random() % 20; run != 0; --run) units.push_back(L'a');
          // Ends the run with a different letter, which the common push after the switch adds.
          v = 'b';
          break;
        case 1:
          // Takes surrogates from both halves, so neighbours may form a valid pair in UTF-16 or
          // stand alone.
          v = 0xD800 + random() % 0x800;
          break;
        case 2:
          // Any 32-bit value, for units far outside the Unicode range where wchar_t can hold them.
          v = static_cast<std::uint32_t>(random());
          break;
        default:
          v = 1 + random() % 0x10FFFF;
      }
      // A 16-bit wchar_t keeps only the low half of the value. That may be zero, in which case the
      // converter and the reference both stop there.
      units.push_back(static_cast<wchar_t>(v));
    }
    const std::string narrow = ToNarrow(units);
    ASSERT_EQ(narrow, ReferenceEncode(units)) << "iteration " << i;
    // The encoder's output is decoded as well, which checks the way back on text that the
    // converter itself produced.
    ASSERT_EQ(ReferenceDecode(narrow), ToWide(narrow)) << "iteration " << i;
  }
}

}  // namespace
}  // namespace ReZididAzi
