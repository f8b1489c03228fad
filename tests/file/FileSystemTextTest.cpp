// The lossless text of file-system names: ill-formed bytes escaped one by
// one, given back exactly, and the form of a String that names the bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "string/FileSystemText.h"

namespace ReZididAzi::detail {
namespace {

std::wstring Decode(const std::string& bytes) {
  return DecodeFileSystemName(bytes.data(), bytes.size());
}

std::string Encode(const std::wstring& text) {
  return EncodeFileSystemName(text.data(), text.size());
}

struct DecodeCase {
  const char* what;
  std::string bytes;
  std::wstring text;
};

TEST(FileSystemText, DecodesUtf8AndEscapesEachByteOfAnIllFormedSequence) {
  const DecodeCase cases[] = {
      {"empty", "", L""},
      {"ASCII", "abc", L"abc"},
      {"two-byte", "\xC3\xA9", L"\xE9"},
      {"four-byte", "\xF0\x9F\x98\x80", L"\x1F600"},
      {"stray byte",
       "a\xFF"
       "b",
       L"a\xDCFF"
       L"b"},
      {"lone trail", "\x80", L"\xDC80"},
      {"cut two-byte", "\xC3", L"\xDCC3"},
      {"cut three-byte", "\xE6\x97", L"\xDCE6\xDC97"},
      {"cut before ASCII",
       "\xE6\x97"
       "a",
       L"\xDCE6\xDC97"
       L"a"},
      {"overlong", "\xC0\xAF", L"\xDCC0\xDCAF"},
      {"overlong three-byte", "\xE0\x80\xAF", L"\xDCE0\xDC80\xDCAF"},
      {"encoded surrogate", "\xED\xA0\x80", L"\xDCED\xDCA0\xDC80"},
      {"encoded escape", "\xED\xB3\xBF", L"\xDCED\xDCB3\xDCBF"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", L"\xDCF4\xDC90\xDC80\xDC80"},
      {"well-formed then stray", "\xE6\x97\xA5\xFE", L"\x65E5\xDCFE"},
      {"largest scalar", "\xF4\x8F\xBF\xBF", L"\x10FFFF"},
  };
  for (const DecodeCase& entry : cases) {
    SCOPED_TRACE(entry.what);
    EXPECT_EQ(Decode(entry.bytes), entry.text);
    EXPECT_EQ(Encode(entry.text), entry.bytes);
  }
}

TEST(FileSystemText, AnyBytesComeBackExactly) {
  std::mt19937 random(20240601);
  // Mostly bytes from 0x80 up, where the sequences and their faults are.
  std::uniform_int_distribution<int> byte(0x70, 0xFF);
  std::uniform_int_distribution<int> length(0, 12);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes(static_cast<size_t>(length(random)), '\0');
    for (char& c : bytes) c = static_cast<char>(byte(random));
    ASSERT_EQ(Encode(Decode(bytes)), bytes) << round;
  }
}

TEST(FileSystemText, WideUnitsOutsideTheEscapesEncodeAsUtf8) {
  // Only U+DC80 to U+DCFF are escapes; other surrogates and values beyond
  // Unicode are no text and become U+FFFD.
  EXPECT_EQ(Encode(L"\xDC7F"), "\xEF\xBF\xBD");
  EXPECT_EQ(Encode(L"\xDD00"), "\xEF\xBF\xBD");
  EXPECT_EQ(Encode(L"\xD800"), "\xEF\xBF\xBD");
  EXPECT_EQ(Encode(std::wstring(1, static_cast<wchar_t>(0x110000))), "\xEF\xBF\xBD");
  EXPECT_EQ(Encode(L"\xDC80\xDCFF"), "\x80\xFF");
}

TEST(FileSystemText, AStringNamesTheBytesItCameFrom) {
  String bytes("a\xFF");
  String bytesThenWide("a\xFF");
  bytesThenWide.GetUnicode();  // wide form: U+FFFD
  String escapes(L"a\xDCFF");
  String escapesThenNarrow(L"a\xDCFF");
  escapesThenNarrow.GetAscii();  // narrow form: the UTF-8 of U+FFFD
  String plain(L"\xE9");
  plain.GetAscii();
  struct Case {
    const char* what;
    const String* text;
    std::string bytes;
  };
  const String empty;
  const String counted("x\0y", 3);
  const Case cases[] = {
      {"narrow bytes", &bytes, "a\xFF"},
      {"narrow bytes, wide refreshed", &bytesThenWide, "a\xFF"},
      {"wide escapes", &escapes, "a\xFF"},
      {"wide escapes, narrow refreshed", &escapesThenNarrow, "a\xFF"},
      {"UTF-8 both ways", &plain, "\xC3\xA9"},
      {"empty", &empty, ""},
      {"up to the first NUL", &counted, "x"},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.what);
    EXPECT_EQ(FileSystemBytes(*entry.text), entry.bytes);
  }
}

TEST(FileSystemText, ANameKeepsItsBytesInTheNarrowFormOnlyWhenItIsNoUtf8) {
  String name;
  SetFileSystemName(name, "caf\xC3\xA9");
  // Wide only, as any assigned String: its length counts code points.
  EXPECT_EQ(name.GetLength(), 4u);
  EXPECT_EQ(std::string(name.GetAscii()), "caf\xC3\xA9");
  SetFileSystemName(name, "caf\xE9");
  EXPECT_EQ(name.GetLength(), 4u);
  EXPECT_EQ(std::string(name.GetAscii()), "caf\xE9");
  EXPECT_EQ(std::wstring(name.GetUnicode()), std::wstring(L"caf\xDCE9"));
  EXPECT_EQ(FileSystemBytes(String(name)), "caf\xE9");
}

}  // namespace
}  // namespace ReZididAzi::detail
