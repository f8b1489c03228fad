/*
 * Checks that all forms of the split function agree. One table of cases runs through the
 * vector-returning form, the list-returning form and the two forms that append to a caller's
 * container, and each must give the tokens in the row. Two further tests cover containers that
 * already hold elements and a text with ten thousand separators.
 */
#include <ReZididAzi/StringUtils.h>
#include <gtest/gtest.h>

#include <list>
#include <ostream>
#include <string>
#include <vector>

#include "Escaped.h"

namespace ReZididAzi {
namespace {

using Tokens = std::vector<std::string>;

struct SplitCase {
  std::string text;
  std::string separator;
  Tokens tokens;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << rztest::Escaped(c.text) << " at " << rztest::Escaped(c.separator);
}

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, EveryFormGivesTheSameTokens) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(StringUtils::SplitV(c.text, c.separator), c.tokens);
  const std::list<std::string> list = StringUtils::Split(c.text, c.separator);
  EXPECT_EQ(Tokens(list.begin(), list.end()), c.tokens);
  std::list<std::string> appended;
  // The list form returns the size of the list after appending; the list starts empty here, so
  // that equals the token count.
  EXPECT_EQ(StringUtils::Split(c.text, c.separator, appended), static_cast<int>(c.tokens.size()));
  EXPECT_EQ(Tokens(appended.begin(), appended.end()), c.tokens);
  Tokens vector;
  // The vector form returns 0 however many tokens it appended, so the tokens themselves are
  // compared next.
  EXPECT_EQ(StringUtils::Split(c.text, c.separator, vector), 0);
  EXPECT_EQ(vector, c.tokens);
}

// Without overlaps, n separators give n + 1 tokens, empty ones included. The search resumes after
// a whole match: "aaa" at "aa" gives "" and "a".
INSTANTIATE_TEST_SUITE_P(
    StringUtils, Split,
    ::testing::Values(SplitCase{"a,b,c", ",", {"a", "b", "c"}},
                      SplitCase{"a,,b", ",", {"a", "", "b"}}, SplitCase{",a,", ",", {"", "a", ""}},
                      SplitCase{",", ",", {"", ""}}, SplitCase{"", ",", {""}},
                      SplitCase{"abc", ",", {"abc"}}, SplitCase{"aaa", "aa", {"", "a"}},
                      SplitCase{"aaaa", "aa", {"", "", ""}},
                      SplitCase{"a::b:c::", "::", {"a", "b:c", ""}},
                      SplitCase{"a:b", "::", {"a:b"}}, SplitCase{"ab", "abc", {"ab"}},
                      SplitCase{"x", "x", {"", ""}},
                      SplitCase{std::string("a\0b", 3), std::string("\0", 1), {"a", "b"}},
                      SplitCase{"A,a", "a", {"A,", ""}},
                      // An empty separator gives the whole text.
                      SplitCase{"abc", "", {"abc"}}, SplitCase{"", "", {""}}));

TEST(StringUtils, OutputFormsAppendToEarlierContents) {
  std::list<std::string> list{"x", "y"};
  // Two earlier elements and three new tokens make 5.
  EXPECT_EQ(StringUtils::Split("a,b,c", ",", list), 5);
  EXPECT_EQ(Tokens(list.begin(), list.end()), (Tokens{"x", "y", "a", "b", "c"}));
  Tokens vector{"x", "y"};
  EXPECT_EQ(StringUtils::Split("a,b,c", ",", vector), 0);
  EXPECT_EQ(vector, (Tokens{"x", "y", "a", "b", "c"}));
}

TEST(StringUtils, LongTextWithManySeparators) {
  std::string text;
  for (int i = 0; i < 10000; ++i) text += std::to_string(i) + ";";
  const Tokens tokens = StringUtils::SplitV(text, ";");
  // The last separator ends the text, so 10000 of them leave an empty token after "9999".
  ASSERT_EQ(tokens.size(), 10001u);
  EXPECT_EQ(tokens[9999], "9999");
  EXPECT_EQ(tokens.back(), "");
}

}  // namespace
}  // namespace ReZididAzi
