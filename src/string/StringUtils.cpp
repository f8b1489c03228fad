/*
 * Cuts text at each exact occurrence of a separator; one shared loop finds the tokens, and the
 * overloads differ in the container they append to and in what they return.
 */
#include <ReZididAzi/StringUtils.h>

#include <utility>

namespace ReZididAzi {
namespace {

// Hands every token of `text` to `add`, left to right. An empty separator
// would match everywhere without moving on; it gives the whole text instead.
template <typename Add>
void ForEachToken(const std::string& text, const std::string& separator, Add add) {
  if (separator.empty()) {
    add(text);
    return;
  }
  std::string::size_type start = 0;
  for (;;) {
    const std::string::size_type found = text.find(separator, start);
    if (found == std::string::npos) {
      // The tail counts as a token even when empty: "a,b," split at "," gives "a", "b" and "", and
      // an empty text gives one empty token.
      add(text.substr(start));
      return;
    }
    add(text.substr(start, found - start));
    // Skipping the whole separator keeps matches from overlapping: "aaa" split at "aa" gives ""
    // and "a".
    start = found + separator.size();
  }
}

}  // namespace

std::list<std::string> StringUtils::Split(const std::string& text, const std::string& separator) {
  std::list<std::string> tokens;
  Split(text, separator, tokens);
  return tokens;
}

int StringUtils::Split(const std::string& text, const std::string& separator,
                       std::list<std::string>& output) {
  ForEachToken(text, separator,
               [&output](std::string token) { output.push_back(std::move(token)); });
  // Tokens are appended without clearing, so this count includes elements the list already held.
  return static_cast<int>(output.size());
}

int StringUtils::Split(const std::string& text, const std::string& separator,
                       std::vector<std::string>& output) {
  ForEachToken(text, separator,
               [&output](std::string token) { output.push_back(std::move(token)); });
  return 0;
}

std::vector<std::string> StringUtils::SplitV(const std::string& text,
                                             const std::string& separator) {
  std::vector<std::string> tokens;
  Split(text, separator, tokens);
  return tokens;
}

}  // namespace ReZididAzi
