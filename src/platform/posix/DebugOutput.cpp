#include "platform/DebugOutput.h"

#include <unistd.h>

#include <string>

namespace ReZididAzi::platform {

// One write(2), so that concurrent lines do not interleave and nothing
// depends on stdio state during exit.
void DebugOutput(const char* text) {
  std::string line(text != nullptr ? text : "");
  line.push_back('\n');
  const char* data = line.data();
  size_t left = line.size();
  while (left > 0) {
    const ssize_t written = ::write(STDERR_FILENO, data, left);
    if (written <= 0) return;
    data += written;
    left -= static_cast<size_t>(written);
  }
}

}  // namespace ReZididAzi::platform
