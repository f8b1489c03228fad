// StringUtils::Split and SplitV: the four forms agree, the tokens joined by
// the separator give the text back, and no token holds the separator.
#include <ReZididAzi/StringUtils.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <string>
#include <vector>

#include "FuzzCheck.h"

namespace {

using ReZididAzi::StringUtils;
using ReZididAzi::fuzz::Check;

std::string Join(const std::vector<std::string>& tokens, const std::string& separator) {
  std::string text;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (i > 0) text += separator;
    text += tokens[i];
  }
  return text;
}

}  // namespace

// The first byte gives the separator's length (0 to 3), the bytes after it
// the separator, the rest the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t length = data[0] % 4 < input.size() ? data[0] % 4 : input.size();
  const std::string separator = input.substr(0, length);
  const std::string text = input.substr(length);

  const std::vector<std::string> tokens = StringUtils::SplitV(text, separator);
  Check(!tokens.empty(), "at least one token");
  const std::list<std::string> listed = StringUtils::Split(text, separator);
  Check(std::vector<std::string>(listed.begin(), listed.end()) == tokens,
        "Split agrees with SplitV");

  std::list<std::string> appended{"x", "y"};
  const int count = StringUtils::Split(text, separator, appended);
  Check(count == static_cast<int>(tokens.size()) + 2, "the list form counts the earlier elements");
  Check(appended.front() == "x" && *std::next(appended.begin()) == "y", "earlier elements stay");
  std::vector<std::string> vector{"x"};
  Check(StringUtils::Split(text, separator, vector) == 0, "the vector form returns 0");
  Check(vector.size() == tokens.size() + 1 &&
            std::equal(tokens.begin(), tokens.end(), vector.begin() + 1),
        "the vector form appends the tokens");

  if (separator.empty()) {
    Check(tokens.size() == 1 && tokens[0] == text, "an empty separator gives the whole text");
    return 0;
  }
  Check(Join(tokens, separator) == text, "the tokens and separators make up the text");
  for (const std::string& token : tokens) {
    Check(token.find(separator) == std::string::npos, "no token holds the separator");
  }
  // Left to right: each token but the last ends where the separator first
  // occurs in what is left of the text.
  std::size_t at = 0;
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    Check(text.find(separator, at) == at + tokens[i].size(), "occurrences found left to right");
    at += tokens[i].size() + separator.size();
  }
  return 0;
}
