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
class LoggerLock {
 public:
  LoggerLock();
  LoggerLock(const LoggerLock&) = delete;
  LoggerLock& operator=(const LoggerLock&) = delete;

  bool IsLocked() const {
    return mScope.has_value() && mScope->IsLocked();
  }

 private:
  std::optional<LockScope> mScope;
};

}  // namespace ReZididAzi::detail

#endif
