// ValidateGUID: the scanner's reading of the 8-4-4-4-12 shape.
#include <ReZididAzi/FileTool.h>
#include <gtest/gtest.h>

#include <string>

namespace ReZididAzi {
namespace {

struct GuidCase {
  std::string text;
  bool valid;
};

const GuidCase kCases[] = {
    {"0123abcd-4567-89AB-cdef-0123456789ab", true},
    {"00000000-0000-0000-0000-000000000000", true},
    {"FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF", true},
    // The scanner's forms of a hexadecimal field, within its four characters.
    {"+123abcd-4567-89AB-cdef-0123456789ab", true},
    {"0123abcd--567-89AB-cdef-0123456789ab", true},
    {"0x23abcd-4567-89AB-cdef-0123456789ab", true},
    {"0123abcd-4567-0X9A-cdef-0123456789ab", true},
    {"0123abcd-4567-89AB-cdef-0123+456-789", true},
    // Braces, white space, length.
    {"{0123abcd-4567-89AB-cdef-0123456789ab}", false},
    {"0123abcd-4567-89AB-cdef-0123456789ab ", false},
    {" 0123abcd-4567-89AB-cdef-0123456789a", false},
    {"0123abcd-4567-89AB-cdef\t0123456789ab", false},
    {"0123abcd-4567-89AB-cdef-0123456789a\n", false},
    {"0123abcd-4567-89AB-cdef-0123456789a", false},
    {"0123abcd-4567-89AB-cdef-0123456789abc", false},
    {"", false},
    // A digit that is not hexadecimal: the character conversion takes it.
    {"0123abcd-4567-89AB-cdef-0123456789ag", false},
    {"g123abcd-4567-89AB-cdef-0123456789ab", false},
    // Hyphens out of place.
    {"0123abc-d4567-89AB-cdef-0123456789ab", false},
    {"0123abcd-45678-9AB-cdef-0123456789ab", false},
    {"0123abcd4-567-89AB-cdef-0123456789ab", false},
    {"0123abcd_4567_89AB_cdef_0123456789ab", false},
    // Bytes outside ASCII, which isspace must not misread.
    {"0123abcd-4567-89AB-cdef-0123456789\xC3\xA9", false},
    {"\xA0\x31\x32\x33\x61\x62\x63\x64-4567-89AB-cdef-0123456789ab", false},
};

TEST(ValidateGUID, TableOfTexts) {
  for (const GuidCase& guid : kCases) {
    EXPECT_EQ(ValidateGUID(guid.text.c_str()), guid.valid) << '"' << guid.text << '"';
  }
}

}  // namespace
}  // namespace ReZididAzi
