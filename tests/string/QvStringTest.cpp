/*
 * Checks the text class QvString, reached through QvResult.h: construction, copying, assignment,
 * appending and comparison. A text has a narrow UTF-8 form and a wide form, and the tests use
 * GetLength to see which one counts, since é is two bytes but one wide unit.
 */
#include <ReZididAzi/QvResult.h>
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

TEST(QvString, ConstructorsAndForms) {
  EXPECT_STREQ(QvString().GetAscii(), "");
  EXPECT_EQ(QvString().GetLength(), 0u);
  EXPECT_STREQ(QvString(static_cast<const char*>(nullptr)).GetAscii(), "");
  EXPECT_STREQ(QvString(static_cast<const wchar_t*>(nullptr)).GetUnicode(), L"");
  const QvString narrow("ab\xC3\xA9");
  EXPECT_EQ(narrow.GetLength(), 4u);
  EXPECT_STREQ(narrow.GetUnicode(), L"ab\xE9");
  EXPECT_STREQ(static_cast<const wchar_t*>(narrow), L"ab\xE9");
  EXPECT_STREQ(static_cast<const char*>(narrow), "ab\xC3\xA9");
  const QvString wide(L"\xE9");
  EXPECT_EQ(wide.GetLength(), 1u);
}

TEST(QvString, CopyHoldsTheWideForm) {
  const QvString source("\xC3\xA9");
  // The copy has length 1, so it took the wide form, while the source still counts its two narrow
  // bytes.
  const QvString copy(source);
  EXPECT_EQ(copy.GetLength(), 1u);
  EXPECT_STREQ(copy.GetAscii(), "\xC3\xA9");
  EXPECT_EQ(source.GetLength(), 2u);
}

TEST(QvString, AssignAndAppend) {
  QvString s("old");
  s = QvString(L"new");
  EXPECT_STREQ(s.GetAscii(), "new");
  s += QvString("er");
  EXPECT_STREQ(s.GetAscii(), "newer");
  // Source and target are one object here, so the text being read is also the one that grows.
  s += s;
  EXPECT_STREQ(s.GetAscii(), "newernewer");
  const QvString& self = s;
  s = self;
  EXPECT_STREQ(s.GetAscii(), "newernewer");
}

TEST(QvString, ComparesUtf8Forms) {
  const QvString wide(L"\xE9");
  EXPECT_TRUE(wide == "\xC3\xA9");
  EXPECT_FALSE(wide != "\xC3\xA9");
  EXPECT_TRUE(QvString("\xC3\xA9") == L"\xE9");
  EXPECT_TRUE(QvString("a") != L"b");
  EXPECT_FALSE(QvString("a") == L"b");
  EXPECT_TRUE(wide == QvString("\xC3\xA9"));
  EXPECT_TRUE(QvString("a") != QvString("b"));
  // A null pointer compares as the empty text.
  EXPECT_TRUE(QvString() == static_cast<const char*>(nullptr));
}

TEST(QvString, HasAVirtualDestructor) {
  EXPECT_TRUE(std::has_virtual_destructor<QvString>::value);
}

}  // namespace
