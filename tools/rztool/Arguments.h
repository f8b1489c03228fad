// How rztool reads the words of a call: one number reader for every
// subcommand, and one way to refuse a wrong call with its reason.
#ifndef RZTOOL_ARGUMENTS_H
#define RZTOOL_ARGUMENTS_H

#include <cstdint>
#include <optional>
#include <string>

namespace rztool {

// Reads `text` whole as an unsigned number: decimal digits, or "0x"/"0X"
// followed by hexadecimal digits. Leading zeros stay decimal ("030" is 30).
// No sign, no blanks, no suffix. Returns nothing and sets `why` to
// "not a number: TEXT" or "out of range: TEXT" (above `max`) when refused.
std::optional<std::uint64_t> ParseUnsigned(const std::string& text, std::uint64_t max,
                                           std::string& why);

// As ParseUnsigned, with an optional leading '-'; the value must lie in
// [min, max].
std::optional<std::int64_t> ParseSigned(const std::string& text, std::int64_t min, std::int64_t max,
                                        std::string& why);

// Prints "rztool: WHY" on standard error and returns the usage-error exit
// code, so that a subcommand refuses with `return Refuse(why);`.
int Refuse(const std::string& why);

}  // namespace rztool

#endif
