// ReplaceEnv: every input, however long, expands as a search for the next
// "$(" or "${" and the first ')' or '}' after it gives, with backslashes of
// the values written as slashes.
#include <ReZididAzi/String.h>
#include <ReZididAzi/StringUtils.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzEnvironment.h"
#include "ReferenceUtf8.h"

namespace {

using namespace ReZididAzi;

std::wstring ValueOf(std::wstring_view name) {
  const auto value = fuzz::Variable(fuzz::EncodeUtf8(fuzz::FromWideUnits(name)));
  if (!value) return std::wstring();
  std::wstring wide = fuzz::ToWideUnits(fuzz::DecodeUtf8(*value));
  for (wchar_t& c : wide) {
    if (c == L'\\') c = L'/';
  }
  return wide;
}

std::wstring Expected(std::wstring_view text) {
  std::wstring out;
  std::size_t at = 0;
  for (;;) {
    std::size_t open = at;
    while (open < text.size() && !(text[open] == L'$' && open + 1 < text.size() &&
                                   (text[open + 1] == L'(' || text[open + 1] == L'{'))) {
      ++open;
    }
    out.append(text.substr(at, open - at));
    if (open >= text.size()) return out;
    const std::size_t close = text.find_first_of(L")}", open + 2);
    if (close == std::wstring_view::npos) return out;  // an open reference is dropped
    out += ValueOf(text.substr(open + 2, close - open - 2));
    at = close + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetFuzzEnvironment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::TextInput input = fuzz::ReadTextInput(data, size);
  const String result = ReplaceEnv(fuzz::MakeString(input));
  fuzz::Check(result.GetUnicode() == Expected(input.wide), "ReplaceEnv expands as the search does");
  return 0;
}
