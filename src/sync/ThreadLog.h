// The records of a Thread, on its own logger and only when it has one.
#ifndef REZIDIDAZI_SRC_SYNC_THREADLOG_H
#define REZIDIDAZI_SRC_SYNC_THREADLOG_H

#include <ReZididAzi/Logger.h>
#include <ReZididAzi/Result.h>

#include "log/LibraryLog.h"

namespace ReZididAzi::detail {

// An INFO record when the logger exists and INFO is enabled.
void ThreadInfo(const Logger* logger, const SourcePlace& place, const char* format, ...)
    REZIDIDAZI_PRINTF(3, 4);

// Fails with `code`: with a logger, logged at ERROR and described by the
// message; without one, the bare code.
Result ThreadFail(const Logger* logger, unsigned int code, const SourcePlace& place,
                  const char* format, ...) REZIDIDAZI_PRINTF(4, 5);

}  // namespace ReZididAzi::detail

#endif
