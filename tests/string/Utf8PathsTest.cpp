// The converter's paths: each one this processor runs gives, for every
// input, what the one-character scalar path gives (Utf8Test holds that path
// against the Unicode practice). The inputs put every kind of sequence,
// well-formed or not, at every offset of the vector steps' windows, at the
// end of the text and across it.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "ScalarUtf8.h"
#include "string/Utf8Paths.h"

namespace ReZididAzi::detail {
namespace {

using rztest::Utf8Of;

std::wstring Decoded(const std::string& bytes, Utf8Path path) {
  std::wstring out;
  Utf8ToWide(bytes.data(), bytes.size(), out, path);
  return out;
}

std::string Encoded(const std::wstring& units, Utf8Path path) {
  std::string out;
  WideToUtf8(units.data(), units.size(), out, path);
  return out;
}

// Every path but the scalar one, which the others are held against.
std::vector<Utf8Path> VectorPaths() {
  std::vector<Utf8Path> paths = Utf8PathsHere();
  paths.erase(paths.begin());
  return paths;
}

// Checks the text on every path; the message names the path and `what`.
void ExpectSameDecoding(const std::string& bytes, const std::string& what) {
  const std::wstring expected = Decoded(bytes, Utf8Path::kScalar);
  for (const Utf8Path path : VectorPaths()) {
    ASSERT_EQ(Decoded(bytes, path), expected) << Utf8PathName(path) << ", " << what;
  }
}

void ExpectSameEncoding(const std::wstring& units, const std::string& what) {
  const std::string expected = Encoded(units, Utf8Path::kScalar);
  for (const Utf8Path path : VectorPaths()) {
    ASSERT_EQ(Encoded(units, path), expected) << Utf8PathName(path) << ", " << what;
  }
}

// Texts that the vector steps take whole: ASCII, European (ASCII and
// two-byte forms), CJK (three-byte forms) and a mix of all three.
const char* const kBackgrounds[] = {
    "abcdefgh",
    "Gr\xC3\xB6\xC3\x9F"
    "e \xC3\xA9l\xC3\xA8ve",
    "\xE6\x9C\xBA\xE5\x99\xA8\xE8\xA7\x86\xE8\xA7\x89",
    "a\xC3\xA9\xE4\xB8\xAD"
    "b\xE2\x82\xAC\xC5\x82",
};

// `bytes` bytes of the background, cut anywhere.
std::string Fill(const std::string& background, std::size_t bytes) {
  std::string out;
  while (out.size() < bytes) out += background;
  out.resize(bytes);
  return out;
}

// Sequences for the vector steps to take or to leave: well-formed ones at
// the edges of their ranges, and each kind of ill-formed one.
const char* const kPieces[] = {
    "\x7F",
    "\xC2\x80",
    "\xDF\xBF",
    "\xE0\xA0\x80",
    "\xED\x9F\xBF",
    "\xEE\x80\x80",
    "\xEF\xBF\xBF",
    "\xF0\x90\x80\x80",
    "\xF4\x8F\xBF\xBF",
    "\x80",              // a stray continuation
    "\xBF\xBF",          //
    "\xC0\x80",          // overlong
    "\xC1\xBF",          //
    "\xE0\x80\x80",      //
    "\xE0\x9F\xBF",      //
    "\xF0\x8F\xBF\xBF",  //
    "\xED\xA0\x80",      // a surrogate
    "\xED\xBF\xBF",      //
    "\xF4\x90\x80\x80",  // above U+10FFFF
    "\xF5\x80\x80\x80",  //
    "\xFF",              //
    "\xC3",              // truncated
    "\xE4\xB8",          //
    "\xF0\x9F\x98",      //
    "\xE4\xC3\xA9",      // a lead where a continuation belongs
    "\xC3\xE4\xB8\xAD",  //
    "\xE4\xB8\xAD\xAD",  // one continuation too many
    "\xF0\x9F\x98\x80\x80",
};

// Each piece after every offset of a background, then either the end of the
// text or more of the background.
TEST(Utf8Paths, DecodeEachSequenceAtEveryOffset) {
  for (const char* background : kBackgrounds) {
    for (const char* piece : kPieces) {
      for (std::size_t offset = 0; offset <= 70; ++offset) {
        for (const std::size_t tail : {std::size_t{0}, std::size_t{1}, std::size_t{40}}) {
          const std::string text = Fill(background, offset) + piece + Fill(background, tail);
          ExpectSameDecoding(text, "offset " + std::to_string(offset) + ", tail " +
                                       std::to_string(tail) + ", text " +
                                       testing::PrintToString(text));
        }
      }
    }
  }
}

// The vector steps need a window's worth of text ahead: texts of every
// length around it, ending in every kind of sequence.
TEST(Utf8Paths, DecodeEveryLengthNearTheWindows) {
  for (const char* background : kBackgrounds) {
    for (std::size_t length = 0; length <= 100; ++length) {
      const std::string text = Fill(background, length);
      ExpectSameDecoding(text, "length " + std::to_string(length));
    }
  }
}

// Each scalar value passes through the step its neighbours choose: runs of
// one length, each value after ASCII, each before a four-byte form.
TEST(Utf8Paths, DecodeEveryScalarValueInRunsAndMixes) {
  for (const char* between : {"", "a", "\xF0\x9F\x98\x80"}) {
    std::string text;
    for (std::uint32_t v = 1; v <= 0x10FFFF; ++v) {
      if (v >= 0xD800 && v <= 0xDFFF) continue;
      text += Utf8Of(v);
      text += between;
    }
    ExpectSameDecoding(text, std::string("between ") + testing::PrintToString(between));
  }
}

// Each wide unit that the vector steps take or leave after every offset of
// runs of one- to three-byte units.
TEST(Utf8Paths, EncodeEachUnitAtEveryOffset) {
  const std::uint32_t backgrounds[] = {'a', 0xE9, 0x4E2D};
  std::vector<std::uint32_t> specials = {0x01,   0x7F,    0x80,    0x7FF,   0x800,  0xD7FF,
                                         0xD800, 0xDBFF,  0xDC00,  0xDFFF,  0xE000, 0xFFFD,
                                         0xFFFF, 0x10000, 0x1F600, 0x10FFFF};
  if (sizeof(wchar_t) >= 4) {
    for (const std::uint32_t v : {0x110000u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
      specials.push_back(v);
    }
  }
  for (const std::uint32_t background : backgrounds) {
    for (const std::uint32_t special : specials) {
      for (std::size_t offset = 0; offset <= 40; ++offset) {
        for (const std::size_t tail : {std::size_t{0}, std::size_t{1}, std::size_t{20}}) {
          std::wstring units(offset, static_cast<wchar_t>(background));
          units += static_cast<wchar_t>(special);
          units.append(tail, static_cast<wchar_t>(background));
          ExpectSameEncoding(units, "unit " + std::to_string(special) + " at " +
                                        std::to_string(offset) + ", background " +
                                        std::to_string(background) + ", tail " +
                                        std::to_string(tail));
        }
      }
    }
  }
}

TEST(Utf8Paths, EncodeEveryScalarValueInRunsAndMixes) {
  for (const std::uint32_t between : {0u, std::uint32_t{'a'}, 0xD800u}) {
    std::wstring units;
    for (std::uint32_t v = 1; v <= 0x10FFFF; ++v) {
      if (v >= 0xD800 && v <= 0xDFFF) continue;
      if (sizeof(wchar_t) < 4 && v > 0xFFFF) {
        units += static_cast<wchar_t>(0xD800 + ((v - 0x10000) >> 10));
        units += static_cast<wchar_t>(0xDC00 + ((v - 0x10000) & 0x3FF));
      } else {
        units += static_cast<wchar_t>(v);
      }
      if (between != 0) units += static_cast<wchar_t>(between);
    }
    ExpectSameEncoding(units, "between " + std::to_string(between));
  }
}

// Random texts made mostly of runs that the vector steps take, broken now
// and then by a byte or a unit that they leave; some are longer than the
// stack scratch area, so that they also pass through it in chunks.
std::string RandomRuns(std::mt19937& random, std::size_t runs) {
  static const char* const kRunOf[] = {"a", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80"};
  std::string out;
  for (std::size_t i = 0; i < runs; ++i) {
    if (random() % 8 == 0) {
      out += static_cast<char>(0x80 + random() % 0x80);
      continue;
    }
    const char* piece = kRunOf[random() % 4];
    for (std::size_t n = random() % 40; n != 0; --n) out += piece;
  }
  return out;
}

TEST(Utf8Paths, RandomRunsDecodeAlike) {
  std::mt19937 random(31);
  for (int i = 0; i < 3000; ++i) {
    const std::string text = RandomRuns(random, i % 300 == 0 ? 2000 : random() % 20);
    ExpectSameDecoding(text, "iteration " + std::to_string(i));
  }
}

TEST(Utf8Paths, RandomUnitsEncodeAlike) {
  std::mt19937 random(37);
  const std::uint32_t kRunOf[] = {'a', 0x3A9, 0x4E2D, 0x1F600};
  for (int i = 0; i < 3000; ++i) {
    std::wstring units;
    const std::size_t runs = i % 300 == 0 ? 2000 : random() % 20;
    for (std::size_t r = 0; r < runs; ++r) {
      if (random() % 8 == 0) {
        units += static_cast<wchar_t>(random() % 2 == 0 ? 0xD800 + random() % 0x800 : random());
        continue;
      }
      units.append(random() % 40, static_cast<wchar_t>(kRunOf[random() % 4] + random() % 16));
    }
    ExpectSameEncoding(units, "iteration " + std::to_string(i));
  }
}

}  // namespace
}  // namespace ReZididAzi::detail
