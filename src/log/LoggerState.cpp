#include "log/LoggerState.h"

#include <cstdio>

#include "log/NoDestructor.h"

namespace ReZididAzi::detail {

LoggerState& State() {
  static NoDestructor<LoggerState> state;
  return *state;
}

void WriteToStandardOutput(const char* text) {
  std::printf("%s", text);
  std::fflush(stdout);
}

}  // namespace ReZididAzi::detail
