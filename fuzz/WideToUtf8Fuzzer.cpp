// Wide text to UTF-8: on every input, whatever its units hold, on each of
// the converter's paths that this processor runs, the converter agrees with
// the reference encoder (and so the paths with each other), and the way back
// gives the input with each unit that is not text replaced by U+FFFD.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "ReferenceUtf8.h"
#include "string/Utf8.h"
#include "string/Utf8Paths.h"

namespace {

using namespace ReZididAzi;

// The input's bytes as wide units. An odd first byte puts some 4090 ASCII
// units before them, so that the end of the converter's stack scratch area
// falls inside them.
std::wstring Arrange(const std::uint8_t* data, std::size_t size) {
  std::wstring units(size / sizeof(wchar_t), L'\0');
  if (!units.empty()) std::memcpy(units.data(), data, units.size() * sizeof(wchar_t));
  if (size > 0 && (data[0] & 1) != 0) units.insert(0, 4090 + data[0] % 13, L'a');
  return units;
}

// The input's bytes after the first, two at a time, as units below U+10000
// (surrogates included), between runs of units that the vector steps take
// whole (one-, two-, three-byte forms), since they take a run only with
// enough text around it: the first byte chooses the run and how much of it
// comes first.
std::wstring Framed(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  static const wchar_t kRuns[] = {L'a', 0xE9, 0x4E2D};
  const wchar_t run = kRuns[(data[0] >> 1) % 3];
  std::wstring units(data[0] >> 3, run);
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    units += static_cast<wchar_t>(data[i] | data[i + 1] << 8);
  }
  units.append(20, run);
  return units;
}

void CheckEveryPath(const std::wstring& units) {
  // The converter reads up to the first NUL.
  const std::wstring text = units.substr(0, units.find(L'\0'));
  const std::u32string points = fuzz::FromWideUnits(text);
  const std::string expected = fuzz::EncodeUtf8(points);
  fuzz::Check(detail::WideToUtf8(units.data(), units.size()) == expected,
              "WideToUtf8 on the fastest path agrees with the reference encoder");

  std::u32string replaced = points;
  for (char32_t& c : replaced) {
    if (!fuzz::IsScalar(c)) c = fuzz::kReplacement;
  }
  const std::wstring expectedBack = fuzz::ToWideUnits(fuzz::DecodeUtf8(expected));
  for (const detail::Utf8Path path : detail::Utf8PathsHere()) {
    const char* const name = detail::Utf8PathName(path);
    std::string narrow;
    detail::WideToUtf8(units.data(), units.size(), narrow, path);
    fuzz::Check(narrow == expected, "WideToUtf8 agrees with the reference encoder", name);

    std::wstring back;
    detail::Utf8ToWide(narrow.data(), narrow.size(), back, path);
    fuzz::Check(back == expectedBack,
                "the way back gives the text with U+FFFD for what was not text", name);
    fuzz::Check(back == fuzz::ToWideUnits(replaced), "the round trip keeps every scalar value",
                name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckEveryPath(Arrange(data, size));
  CheckEveryPath(Framed(data, size));
  return 0;
}
