/*
 * Packs printf-style arguments into a va_list for the library's logging calls, and skips the work
 * when there is no logger.
 */
#include "sync/ThreadLog.h"

#include <cstdarg>

namespace ReZididAzi::detail {

void ThreadInfo(const Logger* logger, const SourcePlace& place, const char* format, ...) {
  if (logger == nullptr) return;
  va_list args;
  va_start(args, format);
  LogWith(*logger, PRIORITY_INFO, place, format, args);
  va_end(args);
}

Result ThreadFail(const Logger* logger, unsigned int code, const SourcePlace& place,
                  const char* format, ...) {
  if (logger == nullptr) return Result(code);
  va_list args;
  va_start(args, format);
  // Kept in a variable because va_end must run before the function returns.
  Result result = FailWith(*logger, code, place, format, args);
  va_end(args);
  return result;
}

}  // namespace ReZididAzi::detail
