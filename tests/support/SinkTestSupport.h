// Helpers shared by the sink registry suites.
#ifndef REZIDIDAZI_TESTS_LOG_SINKTESTSUPPORT_H
#define REZIDIDAZI_TESTS_LOG_SINKTESTSUPPORT_H

#include <ReZididAzi/LogSink.h>
#include <ReZididAzi/Logger.h>
#include <ReZididAzi/Mutex.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace rztest {

// The category of every record these suites log; records of the library's
// own categories are ignored.
inline constexpr const char* kSinkCategory = "SinkTest";

inline bool IsSinkTestRecord(const char* category) {
  return std::strcmp(category, kSinkCategory) == 0;
}

// Logs `message` through LogResult, which reaches the sinks also when the
// logger is inert.
inline void LogToSinks(const ReZididAzi::Logger& logger, const char* message) {
  static_cast<void>(logger.LogResult(ReZididAzi::TIMEOUT, "tests/log/SinkTest.cpp", 7,
                                     "rztest::LogToSinks", "%s", message));
}

inline void LogToSinks(const char* message) {
  const ReZididAzi::Logger logger(kSinkCategory, ReZididAzi::CONFIG_FROM_FILE);
  LogToSinks(logger, message);
}

// The registry list as it stands, read under its mutex.
inline std::vector<const ReZididAzi::LogSink*> RegisteredSinks() {
  std::list<ReZididAzi::LogSink*>* const sinks = ReZididAzi::LogSink::GetSinks();
  const ReZididAzi::LockScope hold(ReZididAzi::LogSink::sLogSinksMutex);
  return {sinks->begin(), sinks->end()};
}

inline bool IsRegistered(const void* sink) {
  const std::vector<const ReZididAzi::LogSink*> sinks = RegisteredSinks();
  return std::find(sinks.begin(), sinks.end(), sink) != sinks.end();
}

// Spins until `condition` holds; a test that never gets there hangs and is
// ended by the test runner's timeout.
template <typename Condition>
void WaitUntil(Condition condition) {
  while (!condition()) std::this_thread::yield();
}

}  // namespace rztest

#endif
