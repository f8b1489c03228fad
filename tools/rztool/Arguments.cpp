// One number reader for every subcommand, written out by hand so that no C
// library quirk (octal, blanks, signs, locale) reaches the user.
#include "Arguments.h"

#include <cstdio>
#include <limits>

#include "Commands.h"

namespace rztool {
namespace {

// Turns a word of the command line into a checked integer, or into a reason for refusing it. Both
// parsers pass the text to ReadMagnitude, which picks the base and leaves the digits to
// ReadDigits. This enum carries the outcome back, keeping malformed text apart from a number that
// is too large, and the parsers then apply the caller's bounds and fill in the reason. Refuse
// prints such a reason and supplies the exit code.
enum class Reading { kNumber, kNotANumber, kTooLarge };

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads `digits` (no prefix, no sign) in `base`.
Reading ReadDigits(const std::string& digits, unsigned base, std::uint64_t& value) {
  if (digits.empty()) return Reading::kNotANumber;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  bool tooLarge = false;
  value = 0;
  for (const char c : digits) {
    const int digit = DigitValue(c);
    // A letter has a value even in decimal, so the base decides: 'a' is 10 and is refused in base
    // 10.
    if (digit < 0 || static_cast<unsigned>(digit) >= base) return Reading::kNotANumber;
    // Tests before multiplying, as the product could wrap unnoticed. With 1844674407370955161 read
    // so far in base 10, a further 5 just fits 64 bits and a 6 does not. The loop goes on after an
    // overflow so that a bad character later in the text still makes it "not a number".
    if (value > (kMax - static_cast<unsigned>(digit)) / base) tooLarge = true;
    value = value * base + static_cast<unsigned>(digit);
  }
  return tooLarge ? Reading::kTooLarge : Reading::kNumber;
}

// Reads an unsigned magnitude, decimal or "0x" hexadecimal.
Reading ReadMagnitude(const std::string& text, std::uint64_t& value) {
  // A bare "0x" counts as hexadecimal with no digits, which ReadDigits refuses.
  const bool hex = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  return hex ? ReadDigits(text.substr(2), 16, value) : ReadDigits(text, 10, value);
}

// Returning nullopt_t lets one helper serve both parsers, whose optional types differ.
std::nullopt_t Refused(const char* reason, const std::string& text, std::string& why) {
  why = std::string(reason) + ": " + text;
  return std::nullopt;
}

}  // namespace

std::optional<std::uint64_t> ParseUnsigned(const std::string& text, std::uint64_t max,
                                           std::string& why) {
  std::uint64_t value = 0;
  const Reading reading = ReadMagnitude(text, value);
  if (reading == Reading::kNotANumber) return Refused("not a number", text, why);
  if (reading == Reading::kTooLarge || value > max) return Refused("out of range", text, why);
  return value;
}

std::optional<std::int64_t> ParseSigned(const std::string& text, std::int64_t min, std::int64_t max,
                                        std::string& why) {
  // Just one '-' is taken off, so "--5" fails on the second, while "-0x10" reads as -16.
  const bool negative = !text.empty() && text[0] == '-';
  std::uint64_t magnitude = 0;
  const Reading reading = ReadMagnitude(negative ? text.substr(1) : text, magnitude);
  if (reading == Reading::kNotANumber) return Refused("not a number", text, why);
  // The largest magnitude either sign can reach, so that the negation below
  // never overflows.
  const std::uint64_t limit =
      negative ? (min < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(min) : 0)
               : (max < 0 ? 0 : static_cast<std::uint64_t>(max));
  if (reading == Reading::kTooLarge || magnitude > limit) {
    return Refused("out of range", text, why);
  }
  // Negating as unsigned lets a magnitude of 2^63 become the lowest int64_t, which has no positive
  // counterpart to negate.
  const std::int64_t value = negative ? static_cast<std::int64_t>(std::uint64_t{0} - magnitude)
                                      : static_cast<std::int64_t>(magnitude);
  // The limit above bounds one end only: with min 5 and max 9, "3" passes it and is caught here.
  if (value < min || value > max) return Refused("out of range", text, why);
  return value;
}

int Refuse(const std::string& why) {
  std::fprintf(stderr, "rztool: %s\n", why.c_str());
  return kUsageError;
}

}  // namespace rztool
