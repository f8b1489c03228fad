// The Logger object: binding to a category, copies, and records.
#include <ReZididAzi/Logger.h>

#include <cstdarg>
#include <cstdio>

#include "log/LibraryModule.h"
#include "log/LoggerLock.h"
#include "log/LoggerState.h"
#include "log/SinkDispatch.h"
#include "log/WriteFailureReport.h"

namespace ReZididAzi {
namespace {

// Room for log4cxx's exception texts.
constexpr size_t kErrorCapacity = 1024;

// The formatted text of one record: at most 1023 characters.
struct Message {
  char text[1024] = {};
};

REZIDIDAZI_PRINTF(2, 0) void Format(Message& message, const char* format, va_list args) {
  if (std::vsnprintf(message.text, sizeof message.text, format, args) < 0) message.text[0] = '\0';
}

// What log4cxx made of one record. Its exception text goes to standard
// output, as it always did; the debugger output says it once for a run of
// failures, and says when records are written again (a record below the
// level proves nothing).
void NoteOutcome(const Logger& logger, PriorityLevel level, bool written, const char* error) {
  if (!written) {
    detail::WriteToStandardOutput(error);
    detail::ReportWriteFailure(error);
  } else if (detail::IsWriteFailing() && logger.IsPriorityEnabled(level)) {
    detail::ReportWriteRecovered();
  }
}

// IsPriorityEnabled, inlined into the records' own tests.
inline bool IsEnabled(const log4cxx::Logger* logger, PriorityLevel level) {
  return logger != nullptr && !detail::IsLog4cxxEnded() &&
         detail::Api()->isEnabledFor(logger, level);
}

// While log4cxx is not loaded, and the library is attached and not ending.
bool ShouldPrepareLoad() {
  return !detail::State().importsLoaded.load(std::memory_order_acquire) &&
         detail::IsLibraryAttached() && !detail::IsLibraryDetaching() && !detail::IsLog4cxxEnded();
}

// Hands the constructor's prepared load to the start sequence for a scope,
// under sLoggerMutex.
class OfferedLoad {
 public:
  explicit OfferedLoad(detail::PreparedLoad& load) {
    detail::State().offeredLoad = &load;
  }
  ~OfferedLoad() {
    detail::State().offeredLoad = nullptr;
  }
  OfferedLoad(const OfferedLoad&) = delete;
  OfferedLoad& operator=(const OfferedLoad&) = delete;
};

}  // namespace

unsigned int Logger::sLoggerCount = 0;
bool Logger::sImportsLoaded = false;
bool Logger::sConfigured = false;
bool Logger::sDisabled = false;

// Without the mutex (not yet constructed, or already destroyed at exit; the
// debugger output says so) the logger stays inert and touches nothing.
// log4cxx is loaded before the mutex is taken and published under it (see
// PreparedLoad); a load that is not published is released after the mutex.
Logger::Logger(const char* category, LogConfiguration configuration)
    : mCategory(category != nullptr ? category : ""), mLogger(nullptr) {
  detail::PreparedLoad load;
  if (ShouldPrepareLoad()) detail::PrepareLoad(load);
  const detail::LoggerLock hold;
  if (!hold.IsLocked() || detail::IsLog4cxxEnded()) return;
  if (!sConfigured) {
    const OfferedLoad offer(load);
    if (!Start(configuration)) return;
  }
  const detail::Log4cxxApi* const api = detail::Api();
  if (api == nullptr) return;
  mLogger = api->getLogger(mCategory.c_str());
  if (mLogger != nullptr) ++sLoggerCount;
}

Logger::Logger(const Logger& other) : mCategory(other.mCategory), mLogger(nullptr) {
  if (other.mLogger == nullptr) return;
  const detail::LoggerLock hold;
  if (!hold.IsLocked()) return;
  mLogger = other.mLogger;
  ++sLoggerCount;
}

Logger& Logger::operator=(const Logger& other) {
  if (this == &other) return *this;
  mCategory = other.mCategory;
  if ((mLogger == nullptr) == (other.mLogger == nullptr)) {
    // Bound to bound or inert to inert: the count stays.
    mLogger = other.mLogger;
    return *this;
  }
  const detail::LoggerLock hold;
  if (!hold.IsLocked()) {
    // Only at exit: stay out of the count, which nothing reads any more.
    mLogger = nullptr;
    return *this;
  }
  if (mLogger != nullptr) --sLoggerCount;
  if (other.mLogger != nullptr) ++sLoggerCount;
  mLogger = other.mLogger;
  return *this;
}

Logger::~Logger() {
  if (mLogger == nullptr) return;
  const detail::LoggerLock hold;
  if (hold.IsLocked()) --sLoggerCount;
}

Logger* Logger::Create(const char* category, const char*, int) {
  return new Logger(category, CONFIG_FROM_FILE);
}

void Logger::Free(Logger*& logger) {
  if (logger == nullptr) return;
  delete logger;
  logger = nullptr;
}

bool Logger::IsPriorityEnabled(PriorityLevel level) const {
  return IsEnabled(mLogger, level);
}

void Logger::Log(PriorityLevel level, const char* file, unsigned int line, const char* function,
                 const char* format, ...) const {
  if (mLogger == nullptr) return;
  // A record that log4cxx would drop and no sink would receive is not even
  // formatted: the common case of chatty records switched off.
  if (!detail::SinksMayReceive() && !IsEnabled(mLogger, level)) return;
  Message message;
  va_list args;
  va_start(args, format);
  Format(message, format, args);
  va_end(args);
  // Once log4cxx's own objects are gone at exit, the record reaches only the
  // sinks.
  if (!detail::IsLog4cxxEnded()) {
    char error[kErrorCapacity];
    const bool written = detail::Api()->log(mLogger, level, message.text, error, sizeof error);
    NoteOutcome(*this, level, written, error);
  }
  detail::DispatchToSinks(level, file, line, function, mCategory.c_str(), message.text);
}

// A log4cxx exception here is reported as in Log rather than thrown: the
// callers are failure paths that must still get their Result.
Result Logger::LogResult(unsigned int code, const char* file, unsigned int line,
                         const char* function, const char* format, ...) const {
  Result result;
  Message message;
  va_list args;
  va_start(args, format);
  Format(message, format, args);
  va_end(args);
  if (mLogger != nullptr && !detail::IsLog4cxxEnded()) {
    char error[kErrorCapacity];
    const bool written = detail::Api()->error(mLogger, message.text, error, sizeof error);
    NoteOutcome(*this, PRIORITY_ERROR, written, error);
  }
  detail::DispatchToSinks(PRIORITY_ERROR, file, line, function, mCategory.c_str(), message.text);
  result.SetDescription("%s", message.text);
  result.SetCode(code);
  return result;
}

}  // namespace ReZididAzi
