/*
 * Formats printf-style messages into a fixed buffer and passes the finished text, with its source
 * place, to a Logger; the variadic functions make a temporary logger and forward to the va_list
 * ones.
 */
#include "log/LibraryLog.h"

#include <cstdarg>
#include <cstdio>

namespace ReZididAzi::detail {
namespace {

constexpr const char* kLibraryCategory = "ReZididAzi";

// The same cut at 1023 characters that Logger applies.
struct Message {
  char text[1024] = {};
};

// A message too long stays cut, since vsnprintf then returns a positive length; only a negative
// return, an error, empties it. `args` is used up afterwards.
REZIDIDAZI_PRINTF(2, 0) void Format(Message& message, const char* format, va_list args) {
  if (std::vsnprintf(message.text, sizeof message.text, format, args) < 0) message.text[0] = '\0';
}

}  // namespace

void LogWith(const Logger& logger, PriorityLevel level, const SourcePlace& place,
             const char* format, va_list args) {
  // Asked first, so that a disabled level costs no formatting.
  if (!logger.IsPriorityEnabled(level)) return;
  Message message;
  Format(message, format, args);
  // Passed through "%s", so that a '%' in the finished text is not read as a conversion.
  logger.Log(level, place.file, place.line, place.function, "%s", message.text);
}

// Asks for no level, because the Result needs its message even when logging is off.
Result FailWith(const Logger& logger, unsigned int code, const SourcePlace& place,
                const char* format, va_list args) {
  Message message;
  Format(message, format, args);
  return logger.LogResult(code, place.file, place.line, place.function, "%s", message.text);
}

void LibraryLog(PriorityLevel level, const SourcePlace& place, const char* format, ...) {
  const Logger logger(kLibraryCategory, CONFIG_FROM_FILE);
  va_list args;
  va_start(args, format);
  LogWith(logger, level, place, format, args);
  va_end(args);
}

Result LibraryFail(unsigned int code, const SourcePlace& place, const char* format, ...) {
  const Logger logger(kLibraryCategory, CONFIG_FROM_FILE);
  va_list args;
  va_start(args, format);
  // Held in a local so that va_end runs before the return.
  Result result = FailWith(logger, code, place, format, args);
  va_end(args);
  return result;
}

}  // namespace ReZididAzi::detail
