// The logger's process-wide state beside the flags that Logger declares.
#ifndef REZIDIDAZI_SRC_LOG_LOGGERSTATE_H
#define REZIDIDAZI_SRC_LOG_LOGGERSTATE_H

#include <ReZididAzi/LogStatus.h>

#include <atomic>

#include "log/DiagnosisCopy.h"
#include "log/Log4cxxImports.h"

namespace ReZididAzi::detail {

// Guarded by Logger::sLoggerMutex, except Api() as Log4cxxImports says.
struct LoggerState {
  Log4cxxImports imports;
  // What GetLogStatus reports, kept up to date by the start sequence and the
  // configurations.
  LogStatus status;
  // log4cxx was loaded in this process and has been released since: a start
  // that finds it gone says so, once.
  bool log4cxxReleased = false;
  // The load that the constructor holding sLoggerMutex prepared before it
  // took the mutex, for LoadImports to publish; null otherwise.
  PreparedLoad* offeredLoad = nullptr;
  // Mirrors Logger::sImportsLoaded for readers without the mutex: a
  // constructor prepares a load only while it is false.
  std::atomic<bool> importsLoaded{false};
  // While a diagnosis runs, the configurations applied are copies.
  DiagnosisCopy diagnosis;
};

// Never destroyed: log4cxx is released by Logger::UnloadImports when the
// library is detached, and a logger may still be used during the exit
// clean-up.
LoggerState& State();

// Frees the text the status holds. Called at detach: the state itself is
// never destroyed, and an unloaded library must leave nothing behind.
void ReleaseStatus();

// State().imports.Api(), readable by the records of bound loggers without a
// call: stored wherever the start sequence or UnloadImports changes the
// state's imports (a load prepared outside the lock is not the state's
// until published). Constant-initialised, so that it reads null at any
// time.
extern std::atomic<const Log4cxxApi*> gLoadedApi;

inline void NoteLoadedApi() {
  gLoadedApi.store(State().imports.Api(), std::memory_order_release);
}

// log4cxx's table while it is loaded.
inline const Log4cxxApi* Api() {
  return gLoadedApi.load(std::memory_order_acquire);
}

// Set by the exit clean-up (or the library's unloading) before log4cxx's own
// process-wide objects, made during the start sequence, are destroyed: the
// clean-up runs in reverse order of registration, and log4cxx is loaded
// after the objects of whoever logs from a destructor. From then on log4cxx
// is not called any more; records still reach the sinks.
extern std::atomic<bool> gLog4cxxEnded;

inline bool IsLog4cxxEnded() {
  return gLog4cxxEnded.load(std::memory_order_acquire);
}

// Registers, after each load of log4cxx, the exit step that sets
// gLog4cxxEnded, with the library's exit steps and with the binding `api`,
// whichever runs first.
void WatchLog4cxxEnd(const Log4cxxApi& api);

// Writes a text to standard output as it stands (no line end).
void WriteToStandardOutput(const char* text);

}  // namespace ReZididAzi::detail

#endif
