// Holding Logger::sLoggerMutex, when it exists.
#ifndef REZIDIDAZI_SRC_LOG_LOGGERLOCK_H
#define REZIDIDAZI_SRC_LOG_LOGGERLOCK_H

#include <ReZididAzi/Logger.h>
#include <ReZididAzi/Mutex.h>

#include <optional>

namespace ReZididAzi::detail {

// Takes sLoggerMutex (without limit) for a scope. Before the library's
// process-wide objects exist, and once the exit clean-up destroys them, the
// mutex is not touched: the scope holds nothing and the debugger output says
// why. Callers that do not hold the lock touch no state.
//
// While the library is being unloaded (IsLibraryDetaching) the scope only
// tests the mutex once and says nothing: the detach step runs under the
// platform loader's lock, and a holder of sLoggerMutex may be waiting for
// that lock.
class LoggerLock {
 public:
  LoggerLock();
  ~LoggerLock();
  LoggerLock(const LoggerLock&) = delete;
  LoggerLock& operator=(const LoggerLock&) = delete;

  bool IsLocked() const {
    return mHeldQuietly || (mScope.has_value() && mScope->IsLocked());
  }

 private:
  std::optional<LockScope> mScope;
  bool mHeldQuietly = false;
};

}  // namespace ReZididAzi::detail

#endif
