// log4cxx's failures to write records (a full disk, a file it cannot
// reach), said on the debugger output without repeating itself.
#ifndef REZIDIDAZI_SRC_LOG_WRITEFAILUREREPORT_H
#define REZIDIDAZI_SRC_LOG_WRITEFAILUREREPORT_H

#include <atomic>

namespace ReZididAzi::detail {

// A record that log4cxx refused with `error`. Said once for a run of
// failures with the same text; a new text is said again.
void ReportWriteFailure(const char* error) noexcept;

extern std::atomic<bool> gWriteFailing;

// Whether failures are being reported; one load, for every record.
inline bool IsWriteFailing() noexcept {
  return gWriteFailing.load(std::memory_order_relaxed);
}

// A record that log4cxx wrote after failures: says how many records it
// refused meanwhile.
void ReportWriteRecovered() noexcept;

}  // namespace ReZididAzi::detail

#endif
