// The environment that the expansion targets run in, and the plain lookup
// that they hold the library's against.
#ifndef REZIDIDAZI_FUZZ_FUZZENVIRONMENT_H
#define REZIDIDAZI_FUZZ_FUZZENVIRONMENT_H

#include <ReZididAzi/String.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "ReferenceUtf8.h"

namespace ReZididAzi::fuzz {

// Variables that the seed corpora name: backslashes, an empty value, a
// value longer than the old fixed work areas, non-ASCII and ill-formed
// UTF-8, references and '=' inside values.
inline void SetFuzzEnvironment() {
  setenv("RZF_A", "C:\\u", 1);
  setenv("RZF_E", "", 1);
  setenv("RZF_L", std::string(3000, '\\').append("end").c_str(), 1);
  setenv("RZF_U", "\xC3\xA9\\\xE2\x82\xAC", 1);
  setenv("RZF_X", "\xFF\xC3(\xED\xA0\x80", 1);
  setenv("RZF_R", "$(RZF_A)%RZF_A%", 1);
  setenv("RZF_Q", "x=y", 1);
}

// A variable's value; none when it is not set. No name holds '='.
inline std::optional<std::string> Variable(const std::string& name) {
  if (name.find('=') != std::string::npos) return std::nullopt;
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// A fuzz input as text. An even first byte makes the rest narrow text, up
// to its first NUL; an odd one makes it wide units as they stand, up to the
// first NUL. `narrow` is what the String's narrow form then holds, `wide`
// what its wide form holds.
struct TextInput {
  bool fromUnits = false;
  std::string narrow;
  std::wstring wide;
};

inline TextInput ReadTextInput(const std::uint8_t* data, std::size_t size) {
  TextInput input;
  if (size == 0) return input;
  input.fromUnits = (data[0] & 1) != 0;
  const char* rest = reinterpret_cast<const char*>(data) + 1;
  if (!input.fromUnits) {
    const void* nul = std::memchr(rest, '\0', size - 1);
    input.narrow.assign(rest, nul != nullptr ? static_cast<const char*>(nul) - rest : size - 1);
    input.wide = ToWideUnits(DecodeUtf8(input.narrow));
    return input;
  }
  std::wstring units((size - 1) / sizeof(wchar_t), L'\0');
  if (!units.empty()) std::memcpy(units.data(), rest, units.size() * sizeof(wchar_t));
  input.wide = units.substr(0, units.find(L'\0'));
  input.narrow = EncodeUtf8(FromWideUnits(input.wide));
  return input;
}

// The String of an input, in the form the input chose.
inline String MakeString(const TextInput& input) {
  return input.fromUnits ? String(input.wide.c_str()) : String(input.narrow.c_str());
}

}  // namespace ReZididAzi::fuzz

#endif
