// Stand-in until the sink registry lands: no sink is ever registered.
#include <ReZididAzi/LogSink.h>

#include "log/SinkDispatch.h"

namespace ReZididAzi {

std::list<LogSink*>* LogSink::sLogSinks = nullptr;
Mutex* LogSink::sLogSinksMutex = nullptr;

LogSink::LogSink() = default;
LogSink::LogSink(const LogSink&) {}
LogSink& LogSink::operator=(const LogSink&) {
  return *this;
}
LogSink::~LogSink() = default;

std::list<LogSink*>* LogSink::GetSinks() {
  return sLogSinks;
}

void LogSink::InitStatic() {}
void LogSink::FreeStatic() {}

namespace detail {

void DispatchToSinks(PriorityLevel, const char*, unsigned int, const char*, const char*,
                     const char*) {}

}  // namespace detail
}  // namespace ReZididAzi
