// String::ExpandEnvironmentVariables: only the first %NAME% changes, into
// the value when NAME is set; everything around it, and every text without
// a pair of '%', comes back as it was.
#include <ReZididAzi/String.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzEnvironment.h"
#include "ReferenceUtf8.h"

namespace {

using namespace ReZididAzi;
using fuzz::Check;

void CheckExpansion(const std::string& text, const std::string& result) {
  const std::size_t open = text.find('%');
  // `close` takes over npos from `open`, so the one test below covers a text with no '%' and a
  // text with a lone one.
  const std::size_t close = open == std::string::npos ? open : text.find('%', open + 1);
  if (close == std::string::npos) {
    Check(result == text, "a text without a pair of '%' is unchanged");
    return;
  }
  const std::string before = text.substr(0, open);
  const std::string after = text.substr(close + 1);
  // The size test comes first: it keeps the subtractions here and below from wrapping, and stops
  // `before` and `after` from matching the same characters.
  Check(result.size() >= before.size() + after.size() && result.compare(0, open, before) == 0 &&
            result.compare(result.size() - after.size(), after.size(), after) == 0,
        "the text around the first reference is kept");
  const std::string middle = result.substr(open, result.size() - before.size() - after.size());
  // For "a%RZF_Q%b", `open` is 1 and `close` is 7, so the name is the 5 characters from 2 and the
  // middle must be "x=y".
  const auto value = fuzz::Variable(text.substr(open + 1, close - open - 1));
  // A variable set to an empty value still counts as set, so its reference must vanish rather than
  // stay.
  Check(middle == (value ? *value : text.substr(open, close - open + 1)),
        "the first reference becomes the value, or stays when it is not set");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetFuzzEnvironment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::TextInput input = fuzz::ReadTextInput(data, size);
  String text = fuzz::MakeString(input);
  const std::string result = text.ExpandEnvironmentVariables();
  // For wide input, `narrow` is the reference encoding of the units, so this comparison covers the
  // String's conversion too.
  CheckExpansion(input.narrow, result);
  return 0;
}
