/*
 * Checks String, which holds a text in a narrow UTF-8 form and a wide form and tracks which of
 * them is current. GetLength serves as the probe: it counts bytes when the narrow form is current
 * and wide units otherwise. The order of calls inside a test therefore matters, because GetAscii
 * on a wide text makes the narrow form current and can change the next length. Many texts carry a
 * fill of NULs, which GetLength counts but EXPECT_STREQ does not see, so the two are often checked
 * together.
 */
#include <ReZididAzi/String.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Escaped.h"

namespace ReZididAzi {
namespace {

// One letter in both forms, with lengths that differ: one wide unit against two bytes.
const wchar_t kEAcute[] = {0xE9, 0};  // é
const char kEAcuteUtf8[] = "\xC3\xA9";

std::wstring Wide(const String& s) {
  return s.GetUnicode();
}

TEST(String, DefaultIsEmptyInBothForms) {
  const String s;
  EXPECT_EQ(s.GetLength(), 0u);
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_STREQ(s.GetAscii(), "");
  EXPECT_STREQ(s.GetUnicode(), L"");
  // Refreshing an empty text sets no flag: still nothing current.
  EXPECT_EQ(s.GetLength(), 0u);
  EXPECT_TRUE(s.IsEmpty());
}

TEST(String, NullPointersGiveEmptyTexts) {
  EXPECT_TRUE(String(static_cast<const char*>(nullptr)).IsEmpty());
  EXPECT_TRUE(String(static_cast<const wchar_t*>(nullptr)).IsEmpty());
  // A null pointer with a count acts as an empty text that is filled: three NULs, so the length is
  // 3 though the text reads as empty.
  const String counted(static_cast<const char*>(nullptr), 3);
  EXPECT_EQ(counted.GetLength(), 3u);
  EXPECT_STREQ(counted.GetUnicode(), L"");
  EXPECT_EQ(String(static_cast<const wchar_t*>(nullptr), 2).GetLength(), 2u);
}

TEST(String, LengthCountsTheCurrentFormPreferringNarrow) {
  const String s(kEAcute);
  EXPECT_EQ(s.GetLength(), 1u);
  // This call makes the narrow form current as well, and it is preferred from then on, so the
  // length goes from 1 to 2. In the other direction, below, GetUnicode leaves the length at 2.
  EXPECT_STREQ(s.GetAscii(), kEAcuteUtf8);
  EXPECT_EQ(s.GetLength(), 2u);

  const String n(kEAcuteUtf8);
  EXPECT_EQ(n.GetLength(), 2u);
  EXPECT_EQ(Wide(n), std::wstring(kEAcute));
  EXPECT_EQ(n.GetLength(), 2u);
}

TEST(String, SingleUnitConstructors) {
  EXPECT_EQ(String('x').GetLength(), 1u);
  EXPECT_STREQ(String('x').GetUnicode(), L"x");
  // A single NUL counts as a character: the length is 1 and the text is not empty, unlike one made
  // from an empty literal.
  const String nul('\0');
  EXPECT_EQ(nul.GetLength(), 1u);
  EXPECT_FALSE(nul.IsEmpty());
  EXPECT_STREQ(nul.GetUnicode(), L"");
  EXPECT_EQ(String(L'\0').GetLength(), 1u);
  EXPECT_STREQ(String(static_cast<wchar_t>(0x4E2D)).GetAscii(), "\xE4\xB8\xAD");
}

struct CountedCase {
  const char* text;
  unsigned int count;
  std::string narrow;  // the whole narrow form, NULs included
  // Compared as a C string, so it ends before the fill: abc with count 5 still expects plain abc.
  const wchar_t* wide;
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay in the
// namespace of CountedCase.
void PrintTo(const CountedCase& c, std::ostream* os) {
  *os << rztest::Escaped(c.text) << " count " << c.count;
}

class CountedNarrow : public ::testing::TestWithParam<CountedCase> {};

TEST_P(CountedNarrow, CutsOrFillsWithNul) {
  const CountedCase& c = GetParam();
  const String s(c.text, c.count);
  EXPECT_EQ(s.GetLength(), c.count);
  // Passing the length brings the NULs into the comparison; a plain C string would stop before
  // them.
  EXPECT_EQ(std::string(s.GetAscii(), s.GetLength()), c.narrow);
  EXPECT_STREQ(s.GetUnicode(), c.wide);
  EXPECT_EQ(s.GetLength(), c.count) << "the narrow form stays preferred";
}

// In the split case the lone byte C3 stays as it is in the narrow form, and the wide form shows
// the replacement character U+FFFD for it.
INSTANTIATE_TEST_SUITE_P(String, CountedNarrow,
                         ::testing::Values(CountedCase{"abc", 5, std::string("abc\0\0", 5), L"abc"},
                                           CountedCase{"abc", 3, "abc", L"abc"},
                                           CountedCase{"abc", 2, "ab", L"ab"},
                                           CountedCase{"abc", 0, "", L""},
                                           // A cut may split a sequence.
                                           CountedCase{"\xC3\xA9z", 1, "\xC3", L"\xFFFD"}));

TEST(String, CountedReadsNoFurtherThanTheCount) {
  // No terminator follows the characters, so a constructor that searched for one beyond the count
  // would read outside the array.
  const char unterminated[3] = {'a', 'b', 'c'};
  const String s(unterminated, 3);
  EXPECT_STREQ(s.GetAscii(), "abc");
  const wchar_t wide[2] = {L'x', L'y'};
  EXPECT_STREQ(String(wide, 2).GetAscii(), "xy");
}

TEST(String, CountedWide) {
  const String s(L"abc", 5);
  EXPECT_EQ(s.GetLength(), 5u);
  // This conversion stops at the first NUL, so the length drops from 5 to 3. A length taken before
  // GetAscii does not fit the text it returns.
  EXPECT_STREQ(s.GetAscii(), "abc");
  EXPECT_EQ(s.GetLength(), 3u) << "narrow form is current and holds the text up to the NUL";
  EXPECT_EQ(String(L"abc", 1).GetLength(), 1u);
}

TEST(String, CopyTakesTheWideTextUpToItsFirstNul) {
  const String source("abc", 5);
  const String copy(source);
  EXPECT_EQ(copy.GetLength(), 3u);
  EXPECT_STREQ(copy.GetAscii(), "abc");
  const String empty;
  const String fromDefault(empty);
  EXPECT_TRUE(fromDefault.IsEmpty());
  EXPECT_STREQ(fromDefault.GetAscii(), "");
}

struct SubstringCase {
  const char* text;
  unsigned int position;
  std::wstring expected;
};

void PrintTo(const SubstringCase& c, std::ostream* os) {
  *os << rztest::Escaped(c.text) << " from " << c.position;
}

class Substring : public ::testing::TestWithParam<SubstringCase> {};

TEST_P(Substring, FromPosition) {
  const SubstringCase& c = GetParam();
  const String sub(String(c.text), c.position);
  EXPECT_EQ(Wide(sub), c.expected);
  EXPECT_EQ(sub.GetLength(), c.expected.size());
}

// A position at or beyond the end gives an empty text, even the largest unsigned value. In the
// last case unit 2 is the second é, whereas byte 2 would be the t.
INSTANTIATE_TEST_SUITE_P(
    String, Substring,
    ::testing::Values(SubstringCase{"abc", 0, L"abc"}, SubstringCase{"abc", 1, L"bc"},
                      SubstringCase{"abc", 3, L""}, SubstringCase{"abc", 4, L""},
                      SubstringCase{"abc", 0xFFFFFFFFu, L""}, SubstringCase{"", 0, L""},
                      // Positions count wide units.
                      SubstringCase{"\xC3\xA9t\xC3\xA9", 2, L"\xE9"}));

TEST(String, SubstringWithCountCutsOrFills) {
  const String abc("abc");
  // Two characters remain from position 1, and eight NULs bring them up to the count of 10. The
  // count sets the length even when the position lies beyond the end, as with 7 below.
  const String filled(abc, 1, 10);
  EXPECT_EQ(filled.GetLength(), 10u);
  EXPECT_EQ(std::wstring(filled.GetUnicode(), 10), std::wstring(L"bc\0\0\0\0\0\0\0\0", 10));
  EXPECT_STREQ(String(abc, 0, 2).GetUnicode(), L"ab");
  const String beyond(abc, 7, 2);
  EXPECT_EQ(beyond.GetLength(), 2u);
  EXPECT_STREQ(beyond.GetUnicode(), L"");
}

TEST(String, SubstringStartsAfterAnInnerNul) {
  // abc, two NUL units, then de: the substring runs from the position to
  // the next NUL.
  String s(L"abc", 5);
  // The append goes behind the fill, giving a b c NUL NUL d e, so position 5 is the d and position
  // 4 the second NUL.
  s += String("de");
  EXPECT_STREQ(String(s, 5).GetUnicode(), L"de");
  EXPECT_STREQ(String(s, 4).GetUnicode(), L"");
  EXPECT_STREQ(String(s, 1).GetUnicode(), L"bc");
}

TEST(String, AssignmentLeavesOnlyTheWideFormCurrent) {
  const String source(kEAcute);
  EXPECT_STREQ(source.GetAscii(), kEAcuteUtf8);  // both forms current now
  // Sixteen narrow bytes are current before the assignment; if they stayed so, GetLength would
  // count them instead of the one wide unit.
  String target("something longer");
  target = source;
  EXPECT_EQ(target.GetLength(), 1u) << "the narrow form must be stale";
  EXPECT_STREQ(target.GetAscii(), kEAcuteUtf8);
  EXPECT_EQ(target.GetLength(), 2u);
}

TEST(String, AssignmentCopiesUpToTheFirstNul) {
  String target;
  target = String("ab", 4);
  EXPECT_EQ(target.GetLength(), 2u);
  const String& self = target;
  target = self;
  EXPECT_STREQ(target.GetAscii(), "ab");
  String counted(L"xy", 4);
  const String& countedSelf = counted;
  // Assigning a text to itself is not without effect: the two NULs of the fill go and the length
  // falls from 4 to 2.
  counted = countedSelf;
  EXPECT_EQ(counted.GetLength(), 2u);
  target = String();
  EXPECT_TRUE(target.IsEmpty());
  EXPECT_EQ(target.GetLength(), 0u);
}

TEST(String, AppendToDefaultGivesTheText) {
  String s;
  // Neither form of a default text is current, so the append itself has to mark its result as
  // current.
  s += String("abc");
  EXPECT_STREQ(s.GetAscii(), "abc");
  EXPECT_STREQ(s.GetUnicode(), L"abc");
  EXPECT_EQ(s.GetLength(), 3u);
  EXPECT_FALSE(s.IsEmpty());
}

TEST(String, AppendConvertsBothSides) {
  String s("a\xC3\xA9");
  s += String(L"\x4E2D");
  // Three wide units; as UTF-8 the text would take 1 + 2 + 3 = 6 bytes.
  EXPECT_EQ(s.GetLength(), 3u) << "only the wide form is current";
  EXPECT_STREQ(s.GetAscii(), "a\xC3\xA9\xE4\xB8\xAD");
}

TEST(String, AppendToItselfDoublesTheText) {
  String s("abc");
  s += s;
  EXPECT_STREQ(s.GetAscii(), "abcabc");
  // Long enough to force the append to grow the buffer it reads from.
  String longer(std::string(1000, 'x').c_str());
  longer += longer;
  longer += longer;
  EXPECT_EQ(longer.GetLength(), 4000u);
  EXPECT_EQ(std::string(longer.GetAscii()), std::string(4000, 'x'));
}

TEST(String, AppendKeepsTheTargetsNulFill) {
  String s(L"ab", 3);
  s += String("c");
  // The units are a, b, NUL and c. This has to come before GetAscii, which stops at the NUL and
  // leaves the c out of sight.
  EXPECT_EQ(s.GetLength(), 4u);
  EXPECT_STREQ(s.GetAscii(), "ab");
  String empty;
  empty += String();
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.GetLength(), 0u);
}

TEST(String, IsEmptyNeverConverts) {
  // Both are non-empty texts; a conversion would change GetLength.
  const String wide(kEAcute);
  EXPECT_FALSE(wide.IsEmpty());
  // Had IsEmpty built the narrow form, this would be 2.
  EXPECT_EQ(wide.GetLength(), 1u);
  const String narrowNul("", 2);
  EXPECT_FALSE(narrowNul.IsEmpty()) << "two NUL bytes are a non-empty narrow form";
  EXPECT_TRUE(String("").IsEmpty());
  EXPECT_TRUE(String(L"").IsEmpty());
}

TEST(String, ClearMakesBothFormsCurrentAndEmpty) {
  String s(kEAcute);
  s.Clear();
  EXPECT_EQ(s.GetLength(), 0u);
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_STREQ(s.GetAscii(), "");
  EXPECT_STREQ(s.GetUnicode(), L"");
  // Both current: appending converts nothing and keeps the wide form.
  s += String("x");
  EXPECT_STREQ(s.GetAscii(), "x");
}

// At most one of the two flags is true; both false means that the left text is greater. The texts
// are std::string so that they can hold inner NULs.
struct CompareCase {
  std::string left;
  std::string right;
  bool equal;
  bool less;
};

void PrintTo(const CompareCase& c, std::ostream* os) {
  *os << rztest::Escaped(c.left) << " vs " << rztest::Escaped(c.right);
}

class Comparison : public ::testing::TestWithParam<CompareCase> {};

TEST_P(Comparison, UnsignedBytesUpToTheFirstNul) {
  const CompareCase& c = GetParam();
  // The size is passed along so that bytes behind a NUL reach the String; without it the cases
  // with an inner NUL would compare plain abc with itself.
  const String left(c.left.data(), static_cast<unsigned int>(c.left.size()));
  const String right(c.right.data(), static_cast<unsigned int>(c.right.size()));
  EXPECT_EQ(left == right, c.equal);
  EXPECT_EQ(left != right, !c.equal);
  EXPECT_EQ(left < right, c.less);
}

// The order of z and é depends on unsigned bytes: 7A is below C3, but as a signed char C3 would be
// negative and sort first.
INSTANTIATE_TEST_SUITE_P(
    String, Comparison,
    ::testing::Values(CompareCase{"abc", "abc", true, false},
                      CompareCase{std::string("abc\0\0", 5), "abc", true, false},
                      CompareCase{std::string("abc\0x", 5), std::string("abc\0y", 5), true, false},
                      CompareCase{"B", "a", false, true}, CompareCase{"a", "B", false, false},
                      CompareCase{"\xC3\xA9", "z", false, false},
                      CompareCase{"z", "\xC3\xA9", false, true},
                      CompareCase{"ab", "abc", false, true}, CompareCase{"abc", "ab", false, false},
                      CompareCase{"", "", true, false}, CompareCase{"", "a", false, true}));

TEST(String, ComparisonMeetsWideAndNarrowForms) {
  EXPECT_TRUE(String(kEAcute) == String(kEAcuteUtf8));
  EXPECT_TRUE(String() == String(""));
  EXPECT_TRUE(String() == String(L""));
  EXPECT_TRUE(String(L"a") < String("b"));
}

TEST(String, CaseMappingIsBytewiseInTheCLocale) {
  // The literal is split because the e is a hex digit and would otherwise be read as part of the
  // escape before it.
  const String s(
      "Stra\xC3\x9F"
      "e 12-Xy");
  EXPECT_EQ(s.ToUpper(),
            "STRA\xC3\x9F"
            "E 12-XY");
  EXPECT_EQ(s.ToLower(),
            "stra\xC3\x9F"
            "e 12-xy");
  EXPECT_EQ(String("abc", 6).ToUpper(), "ABC");
  EXPECT_EQ(String().ToLower(), "");
}

// Every byte from 1 to 255: only ASCII letters change; 0x80 to 0xFF pass
// through (the Windows C runtime refuses them as negative char values).
TEST(String, CaseMappingChangesOnlyAsciiLetters) {
  std::string every;
  // Zero is left out, since the constructor used below ends the text at the first NUL.
  for (int b = 1; b < 256; ++b) every += static_cast<char>(b);
  const String text(every.c_str());
  // The range of 26 letters starting at first moves by shift and the other bytes stay. For
  // ToUpper, z is 122, below 97 + 26 = 123, and becomes 90, which is Z.
  struct Mapping {
    std::string mapped;
    unsigned char first;
    int shift;
  };
  const Mapping mappings[] = {{text.ToUpper(), 'a', -32}, {text.ToLower(), 'A', 32}};
  for (const Mapping& m : mappings) {
    // An assertion that ends the test, because the loop below indexes the mapped text by the size
    // of the input.
    ASSERT_EQ(m.mapped.size(), every.size());
    for (std::size_t i = 0; i < every.size(); ++i) {
      const auto b = static_cast<unsigned char>(every[i]);
      const bool letter = b >= m.first && b < m.first + 26;
      const auto expected = static_cast<unsigned char>(letter ? b + m.shift : b);
      EXPECT_EQ(static_cast<unsigned char>(m.mapped[i]), expected) << "byte " << int{b};
    }
  }
}

TEST(String, CaseMappingLeavesTheTextUnchanged) {
  const String s(L"Ab");
  EXPECT_EQ(s.ToLower(), "ab");
  EXPECT_STREQ(s.GetUnicode(), L"Ab");
  EXPECT_EQ(s.GetLength(), 2u);
}

}  // namespace
}  // namespace ReZididAzi
