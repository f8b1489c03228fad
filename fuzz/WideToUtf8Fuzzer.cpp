// Wide text to UTF-8: on every input, whatever its units hold, the
// converter agrees with the reference encoder, and the way back gives the
// input with each unit that is not text replaced by U+FFFD.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "ReferenceUtf8.h"
#include "string/Utf8.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring units = Arrange(data, size);
  // The converter reads up to the first NUL.
  const std::wstring text = units.substr(0, units.find(L'\0'));
  const std::u32string points = fuzz::FromWideUnits(text);
  const std::string expected = fuzz::EncodeUtf8(points);

  const std::string narrow = detail::WideToUtf8(units.data(), units.size());
  fuzz::Check(narrow == expected, "WideToUtf8 agrees with the reference encoder");

  const std::wstring back = detail::Utf8ToWide(narrow.data(), narrow.size());
  fuzz::Check(back == fuzz::ToWideUnits(fuzz::DecodeUtf8(expected)),
              "the way back gives the text with U+FFFD for what was not text");
  std::u32string replaced = points;
  for (char32_t& c : replaced) {
    if (!fuzz::IsScalar(c)) c = fuzz::kReplacement;
  }
  fuzz::Check(back == fuzz::ToWideUnits(replaced), "the round trip keeps every scalar value");
  return 0;
}
