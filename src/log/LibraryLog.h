// The library's own logging convention: a temporary Logger on "ReZididAzi",
// with the source file, line and qualified function name on every record.
#ifndef REZIDIDAZI_SRC_LOG_LIBRARYLOG_H
#define REZIDIDAZI_SRC_LOG_LIBRARYLOG_H

#include <ReZididAzi/Logger.h>
#include <ReZididAzi/Result.h>

#include <cstdarg>

namespace ReZididAzi::detail {

// Where a record comes from: source file, line and qualified function name.
struct SourcePlace {
  const char* file;
  unsigned int line;
  const char* function;
};

// Logs at `level` when that level is enabled.
void LibraryLog(PriorityLevel level, const SourcePlace& place, const char* format, ...)
    REZIDIDAZI_PRINTF(3, 4);

// Fails with `code`: logs at ERROR (and to the sinks, even when logging is
// off) and returns the Result carrying the message.
Result LibraryFail(unsigned int code, const SourcePlace& place, const char* format, ...)
    REZIDIDAZI_PRINTF(3, 4);

// The same two on a logger of the caller's, for objects that keep their own.
void LogWith(const Logger& logger, PriorityLevel level, const SourcePlace& place,
             const char* format, va_list args) REZIDIDAZI_PRINTF(4, 0);
Result FailWith(const Logger& logger, unsigned int code, const SourcePlace& place,
                const char* format, va_list args) REZIDIDAZI_PRINTF(4, 0);

}  // namespace ReZididAzi::detail

// The call site's file and line, with the function name the record shows.
#define RZ_HERE(function)             \
  ::ReZididAzi::detail::SourcePlace { \
    __FILE__, __LINE__, function      \
  }

#endif
