// ValidateGUID: the shape of a GUID text, as the C scanner reads it.
#include <ReZididAzi/FileTool.h>

#include <cctype>
#include <cstdio>
#include <cstring>

namespace ReZididAzi {
namespace {

constexpr size_t kGuidLength = 36;
// Eight fields of four hexadecimal digits, hyphens between the groups, and
// one character that must find nothing left.
constexpr const char* kGuidFormat = "%4x%4x-%4x-%4x-%4x-%4x%4x%4x%c";
constexpr int kGuidFields = 8;

bool HasWhiteSpace(const char* text) {
  for (; *text != '\0'; ++text) {
    if (std::isspace(static_cast<unsigned char>(*text)) != 0) return true;
  }
  return false;
}

}  // namespace

bool ValidateGUID(const char* text) {
  if (HasWhiteSpace(text)) return false;
  if (std::strlen(text) != kGuidLength) return false;
  unsigned int fields[kGuidFields];
  char rest = '\0';
  const int conversions =
      std::sscanf(text, kGuidFormat, &fields[0], &fields[1], &fields[2], &fields[3], &fields[4],
                  &fields[5], &fields[6], &fields[7], &rest);
  return conversions == kGuidFields;
}

}  // namespace ReZididAzi
