/*
 * Checks two ways of putting environment values into a text: ReplaceEnv, which replaces the
 * $(NAME) and ${NAME} references, and String::ExpandEnvironmentVariables, which replaces the first
 * %NAME% alone. Both suites are aliases of one fixture that changes the real process environment.
 * A test has to go through its Set and Unset, which save the previous value first, because
 * TearDown restores just what was saved.
 */
#include <ReZididAzi/String.h>
#include <ReZididAzi/StringUtils.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "EnvironmentVariable.h"

namespace ReZididAzi {
namespace {

// Sets the variables of a test and restores the previous environment.
class Environment : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const auto& [name, previous] : mSaved) {
      // An empty optional stands for a variable that was not set, so it is removed again instead
      // of being left with an empty value.
      if (previous) {
        rztest::SetEnv(name, *previous);
      } else {
        rztest::UnsetEnv(name);
      }
    }
  }

  void Set(const std::string& name, const std::string& value) {
    Save(name);
    rztest::SetEnv(name, value);
  }

  void Unset(const std::string& name) {
    Save(name);
    rztest::UnsetEnv(name);
  }

 private:
  void Save(const std::string& name) {
    // The first save alone holds the value from before the test. When a test calls Set and then
    // Unset on one name, a second save would record the test's own value, and TearDown would put
    // that into the environment.
    if (mSaved.count(name) != 0) return;
    mSaved[name] = rztest::GetEnv(name);
  }

  std::map<std::string, std::optional<std::string>> mSaved;
};

// Windows compares variable names without regard to case.
#if defined(_WIN32)
constexpr bool kNamesIgnoreCase = true;
#else
constexpr bool kNamesIgnoreCase = false;
#endif

std::string Replaced(const char* text) {
  // The bytes are copied into the returned std::string before the temporary String ends.
  return ReplaceEnv(String(text)).GetAscii();
}

using ReplaceEnvTest = Environment;

// A backslash turns into a slash in the substituted value only; the a\b case in Syntax shows that
// literal text keeps its own.
TEST_F(ReplaceEnvTest, SubstitutesWithSlashesForBackslashes) {
  Set("RZTEST_HOME", "C:\\u");
  EXPECT_EQ(Replaced("$(RZTEST_HOME)/x"), "C:/u/x");
  EXPECT_EQ(Replaced("${RZTEST_HOME}/x"), "C:/u/x");
  Unset("RZTEST_HOME");
  EXPECT_EQ(Replaced("$(RZTEST_HOME)/x"), "/x");
}

TEST_F(ReplaceEnvTest, Syntax) {
  Set("A", "1");
  Set("B", "2");
  Set("RZTEST_EMPTY", "");
  Unset("RZTEST_UNSET");
  // Where names ignore case, unsetting a would also remove the A set above.
  if (!kNamesIgnoreCase) Unset("a");
  struct Case {
    const char* text;
    const char* expected;
  };
  // Either closing bracket ends a reference, whichever one opened it. A reference that is not
  // closed swallows the rest of the text: a$(B gives a, although B is set. A dollar sign without a
  // bracket after it is literal, so $$(A) gives $1.
  const Case cases[] = {
      {"${A)", "1"},
      {"$(A}", "1"},
      {"$(A)$(B)", "12"},
      {"x$(A)y${B}z", "x1y2z"},
      {"$A", "$A"},
      {"$", "$"},
      {"a$", "a$"},
      {"$$(A)", "$1"},
      {"a$(B", "a"},
      {"a${", "a"},
      {"a\\b", "a\\b"},
      {"()", "()"},
      {"$()", ""},
      {"$(RZTEST_EMPTY)x", "x"},
      {"$(RZTEST_UNSET)x", "x"},
      // References do not nest: the name is "$(A" here, then ")" is literal.
      {"$($(A))", ")"},
      {"$(a)", kNamesIgnoreCase ? "1" : ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Replaced(c.text), c.expected) << c.text;
}

TEST_F(ReplaceEnvTest, NonAsciiNamesAndValues) {
  Set("RZTEST_\xC3\xA9", "\xE4\xB8\xAD\\\xF0\x9F\x98\x80");
  // The name was set in UTF-8 and is referred to in wide characters, so the lookup has to match
  // across the two forms.
  const String result = ReplaceEnv(String(L"<$(RZTEST_\xE9)>"));
  EXPECT_STREQ(result.GetAscii(), "<\xE4\xB8\xAD/\xF0\x9F\x98\x80>");
}

TEST_F(ReplaceEnvTest, ResultHoldsTheWideForm) {
  Set("A", "\xC3\xA9");
  const String result = ReplaceEnv(String("$(A)"));
  EXPECT_EQ(result.GetLength(), 1u) << "one wide unit, so the wide form is current";
  const String empty = ReplaceEnv(String());
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_STREQ(empty.GetAscii(), "");
}

TEST_F(ReplaceEnvTest, StopsAtTheFirstNul) {
  Set("A", "1");
  // The count of 12 fills the five characters with seven NULs.
  EXPECT_STREQ(ReplaceEnv(String("$(A)x", 12)).GetAscii(), "1x");
}

TEST_F(ReplaceEnvTest, LongInputsNamesAndValuesAreHandledWhole) {
  // The name has 3007 characters and the text 14020, and the result has 18000: two literals of
  // 4000 and two values of 5000. A buffer of fixed size that was too small would show as a cut
  // result.
  const std::string longName = "RZTEST_" + std::string(3000, 'N');
  const std::string longValue(5000, 'v');
  Set(longName, longValue);
  const std::string literal(4000, 'l');
  const std::string text = literal + "$(" + longName + ")" + literal + "${" + longName + "}";
  EXPECT_EQ(Replaced(text.c_str()), literal + longValue + literal + longValue);
}

using ExpandEnvironmentVariablesTest = Environment;

std::string Expanded(const char* text) {
  return String(text).ExpandEnvironmentVariables();
}

TEST_F(ExpandEnvironmentVariablesTest, ReplacesTheFirstReferenceOnly) {
  Set("RZTEST_TEMP", "C:\\t");
  Set("A", "1");
  Set("B", "2");
  Set("P", "%B%");
  Unset("RZTEST_UNSET");
  struct Case {
    const char* text;
    const char* expected;
  };
  // The first complete pair of percent signs decides. If its name is not set, the search does not
  // go on to a later pair, which is why %RZTEST_UNSET%%A% comes back whole although A is set.
  const Case cases[] = {
      {"%RZTEST_TEMP%\\x", "C:\\t\\x"},
      {"%A%%B%", "1%B%"},
      {"x%A%y%B%", "x1y%B%"},
      {"%P%", "%B%"},  // a substituted value is not looked into
      {"%RZTEST_UNSET%", "%RZTEST_UNSET%"},
      {"%RZTEST_UNSET%%A%", "%RZTEST_UNSET%%A%"},
      {"%%A%", "%%A%"},  // the empty name is never set
      // No complete pair: the text comes back unchanged.
      {"", ""},
      {"%", "%"},
      {"abc", "abc"},
      {"a%A", "a%A"},
  };
  for (const Case& c : cases) EXPECT_EQ(Expanded(c.text), c.expected) << c.text;
}

TEST_F(ExpandEnvironmentVariablesTest, EmptyValueRemovesTheReference) {
#if defined(_WIN32)
  GTEST_SKIP() << "the C runtime cannot hold a variable with an empty value";
#endif
  Set("RZTEST_EMPTY", "");
  EXPECT_EQ(Expanded("a%RZTEST_EMPTY%b"), "ab");
}

TEST_F(ExpandEnvironmentVariablesTest, LeavesTheTextAndRefreshesTheNarrowForm) {
  Set("A", "1");
  String s(L"%A%\xE9");
  EXPECT_EQ(s.ExpandEnvironmentVariables(), "1\xC3\xA9");
  // Five is the byte count, three for %A% and two for é; the wide form has four units.
  EXPECT_EQ(s.GetLength(), 5u) << "narrow form current, text unchanged";
  EXPECT_STREQ(s.GetAscii(), "%A%\xC3\xA9");
}

}  // namespace
}  // namespace ReZididAzi

namespace ReZididAzi {
namespace {

// No variable has '=' in its name: such a name must not find the value of a
// variable whose name is its start.
TEST_F(ReplaceEnvTest, NameWithAnEqualsSignIsNeverSet) {
  // On systems that store an entry as NAME=VALUE, this one reads RZTEST_EQ=B=C, so a lookup that
  // merely compared the start would find C under the name RZTEST_EQ=B.
  Set("RZTEST_EQ", "B=C");
  EXPECT_EQ(Replaced("[$(RZTEST_EQ=B)]"), "[]");
  EXPECT_EQ(Expanded("%RZTEST_EQ=B%"), "%RZTEST_EQ=B%");
  EXPECT_EQ(Replaced("[$(RZTEST_EQ)]"), "[B=C]");
}

}  // namespace
}  // namespace ReZididAzi
