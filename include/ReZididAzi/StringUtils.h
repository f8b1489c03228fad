// Splitting narrow text, and $(NAME) expansion of environment variables.
#ifndef REZIDIDAZI_STRINGUTILS_H
#define REZIDIDAZI_STRINGUTILS_H

#include <ReZididAzi/Export.h>
#include <ReZididAzi/String.h>

#include <list>
#include <string>
#include <vector>

namespace ReZididAzi {

// Splits at every non-overlapping occurrence of a separator, left to right.
// k occurrences give k + 1 tokens, empty ones included. An empty separator
// gives one token, the whole text. Stateless, usable from any thread.
class REZIDIDAZI_API StringUtils {
 public:
  // The tokens as a list.
  static std::list<std::string> Split(const std::string& text, const std::string& separator);
  // Appends to `output`; returns its size afterwards, earlier elements counted.
  static int Split(const std::string& text, const std::string& separator,
                   std::list<std::string>& output);
  // Appends to `output`; always returns 0.
  static int Split(const std::string& text, const std::string& separator,
                   std::vector<std::string>& output);
  // The tokens as a vector.
  static std::vector<std::string> SplitV(const std::string& text, const std::string& separator);
};

// Replaces every $(NAME) or ${NAME} reference (either closing bracket ends
// either opening one) by the variable's value, with backslashes written as
// slashes. An unset variable, or a reference left open at the end, gives
// nothing. Literal text is copied unchanged. No length limit.
REZIDIDAZI_API String ReplaceEnv(const String& text);

}  // namespace ReZididAzi

#endif
