#include "log/LoggerState.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "log/NoDestructor.h"

namespace ReZididAzi::detail {

std::atomic<bool> gLog4cxxEnded{false};
std::atomic<const Log4cxxApi*> gLoadedApi{nullptr};

namespace {

void EndLog4cxx() {
  gLog4cxxEnded.store(true, std::memory_order_release);
}

}  // namespace

// Once per load: whatever log4cxx makes afterwards is made after this
// registration, and is therefore destroyed after EndLog4cxx has run. Where
// the library is detached after log4cxx (Windows), the binding's own detach
// comes first.
void WatchLog4cxxEnd(const Log4cxxApi& api) {
  std::atexit(&EndLog4cxx);
  api.callAtProcessEnd(&EndLog4cxx);
}

LoggerState& State() {
  static NoDestructor<LoggerState> state;
  return *state;
}

// Swapped rather than assigned: assigning short text keeps a string's heap
// buffer, swapping hands it to the temporary, which frees it.
void ReleaseStatus() {
  LogStatus released;
  std::swap(State().status, released);
  State().imports.ReleaseText();
  State().diagnosis.End();
}

void WriteToStandardOutput(const char* text) {
  std::printf("%s", text);
  std::fflush(stdout);
}

}  // namespace ReZididAzi::detail
