// GetDateTime: 24 characters of local time, English names, and never a byte
// past the buffer.
#include <ReZididAzi/FileTool.h>
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <ctime>
#include <string>

#include "FileTestSupport.h"

namespace ReZididAzi {
namespace {

void ApplyTimeZone() {
#if defined(_WIN32)
  _tzset();
#else
  tzset();
#endif
}

// The expected text for `when` shifted by `offsetSeconds` from UTC, in the
// C locale's (English) names.
std::string Expected(std::time_t when, long offsetSeconds) {
  const std::time_t shifted = when + offsetSeconds;
  const std::tm* utc = std::gmtime(&shifted);
  char text[64];
  std::strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y", utc);
  return text;
}

std::string Now() {
  char buffer[26];
  GetDateTime(buffer, sizeof buffer);
  return buffer;
}

// A zone from TZ: the text matches the UTC time shifted by its offset, read
// between two clock readings so that a second boundary cannot break it.
void ExpectZone(const char* zone, long offsetSeconds) {
  SCOPED_TRACE(zone);
  {
    filetest::ScopedEnvironment environment;
    environment.Set("TZ", zone);
    ApplyTimeZone();
    for (int attempt = 0; attempt < 5; ++attempt) {
      const std::time_t before = std::time(nullptr);
      const std::string text = Now();
      if (std::time(nullptr) != before) continue;
      EXPECT_EQ(text, Expected(before, offsetSeconds));
      break;
    }
  }
  ApplyTimeZone();
}

TEST(GetDateTime, FollowsTheLocalTimeZone) {
  ExpectZone("UTC0", 0);
  ExpectZone("RZT-5:30", 5 * 3600 + 30 * 60);
  ExpectZone("RZW+9", -9 * 3600);
}

TEST(GetDateTime, HasTheFixedLayout) {
  const std::string text = Now();
  ASSERT_EQ(text.size(), 24u) << text;
  for (const size_t blank : {3u, 7u, 10u, 19u}) EXPECT_EQ(text[blank], ' ') << text;
  EXPECT_EQ(text[13], ':');
  EXPECT_EQ(text[16], ':');
  for (const size_t digit : {8u, 9u, 11u, 12u, 14u, 15u, 17u, 18u, 20u, 21u, 22u, 23u}) {
    EXPECT_TRUE(text[digit] >= '0' && text[digit] <= '9') << text;
  }
}

TEST(GetDateTime, EnglishNamesWhateverTheLocale) {
  const char* const locales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "ja_JP.UTF-8", "German_Germany"};
  filetest::ScopedEnvironment environment;
#if defined(RZ_TEST_LOCALES)
  environment.Set("LOCPATH", RZ_TEST_LOCALES);
#endif
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  const char* found = nullptr;
  for (const char* locale : locales) {
    if (std::setlocale(LC_ALL, locale) != nullptr) {
      found = locale;
      break;
    }
  }
  if (found == nullptr) GTEST_SKIP() << "no other locale is installed";
  char localName[16];
  const std::time_t now = std::time(nullptr);
  std::strftime(localName, sizeof localName, "%a %b", std::localtime(&now));
  const std::string text = Now();
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_NE(std::string("SunMonTueWedThuFriSat").find(text.substr(0, 3)), std::string::npos)
      << found << ": " << text;
  EXPECT_NE(std::string("JanFebMarAprMayJunJulAugSepOctNovDec").find(text.substr(4, 3)),
            std::string::npos)
      << found << ": " << text << " (" << localName << ")";
}

// The buffer sits between guard bytes that must survive every size.
TEST(GetDateTime, NeverWritesPastTheBuffer) {
  constexpr unsigned char kGuard = 0xA5;
  const std::string full = Now();
  for (const int size : {-5, 0, 1, 2, 10, 23, 24, 25, 26, 40}) {
    SCOPED_TRACE(size);
    unsigned char memory[64];
    std::memset(memory, kGuard, sizeof memory);
    char* buffer = reinterpret_cast<char*>(memory + 8);
    GetDateTime(buffer, size);
    const int written = size <= 0 ? 0 : std::min(size, 26);
    for (int i = -8; i < 0; ++i) EXPECT_EQ(memory[8 + i], kGuard);
    for (int i = written; i < 56; ++i) EXPECT_EQ(memory[8 + i], kGuard) << i;
    if (size <= 0) continue;
    const size_t kept = static_cast<size_t>(std::min(size - 1, 24));
    EXPECT_EQ(std::strlen(buffer), kept);
    // The clock may move between the calls; the separators may not.
    for (size_t i = 0; i < kept; ++i) {
      const bool separator = full[i] == ' ' || full[i] == ':';
      EXPECT_EQ(buffer[i] == ' ' || buffer[i] == ':', separator) << i;
    }
  }
}

}  // namespace
}  // namespace ReZididAzi
