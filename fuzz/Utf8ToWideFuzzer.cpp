// UTF-8 to wide text: on every input, on each of the converter's paths that
// this processor runs, the converter agrees with the reference decoder (and
// so the paths with each other), and well-formed text survives the way back
// unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "ReferenceUtf8.h"
#include "string/Utf8.h"
#include "string/Utf8Paths.h"

namespace {

using namespace ReZididAzi;

// An odd first byte puts some 4090 ASCII bytes before the input, so that
// the end of the converter's stack scratch area falls inside it.
std::string Arrange(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size > 0 && (data[0] & 1) != 0) bytes.insert(0, 4090 + data[0] % 13, 'a');
  return bytes;
}

// The input's bytes after the first, between texts that the vector steps
// take whole (ASCII, two-byte, three-byte forms), since they take a window
// only with enough well-formed text around it: the first byte chooses the
// text and how much of it comes first, so that the other bytes fall at
// every place of a window.
std::string Framed(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  static const char* const kTexts[] = {"abcdefgh", "\xC3\xA9\xC3\x9F", "\xE4\xB8\xAD\xE6\x96\x87"};
  const std::string text = kTexts[(data[0] >> 1) % 3];
  std::string around;
  while (around.size() < 64) around += text;
  return around.substr(0, data[0] >> 3) +
         std::string(reinterpret_cast<const char*>(data + 1), size - 1) + around.substr(0, 40);
}

void CheckEveryPath(const std::string& bytes) {
  // The converter reads up to the first NUL.
  const std::string text = bytes.substr(0, bytes.find('\0'));
  const std::u32string decoded = fuzz::DecodeUtf8(text);

  const std::wstring expected = fuzz::ToWideUnits(decoded);
  const std::string encoded = fuzz::EncodeUtf8(decoded);
  const bool wellFormed = encoded == text;
  fuzz::Check(detail::Utf8ToWide(bytes.data(), bytes.size()) == expected,
              "Utf8ToWide on the fastest path agrees with the reference decoder");
  for (const detail::Utf8Path path : detail::Utf8PathsHere()) {
    const char* const name = detail::Utf8PathName(path);
    std::wstring wide;
    detail::Utf8ToWide(bytes.data(), bytes.size(), wide, path);
    fuzz::Check(wide == expected, "Utf8ToWide agrees with the reference decoder", name);

    std::string back;
    detail::WideToUtf8(wide.data(), wide.size(), back, path);
    fuzz::Check(back == encoded, "WideToUtf8 gives the reference encoding", name);
    if (wellFormed) fuzz::Check(back == text, "well-formed text survives the round trip", name);

    // The form that keeps the old content on failure gives the same text.
    std::wstring reused = L"old";
    detail::Utf8ToWide(bytes.data(), bytes.size(), reused, path);
    fuzz::Check(reused == wide, "Utf8ToWide into a used string", name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckEveryPath(Arrange(data, size));
  CheckEveryPath(Framed(data, size));
  return 0;
}
