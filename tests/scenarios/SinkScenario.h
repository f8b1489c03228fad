// What the sink registry scenarios share: a sink that prints what it
// receives, and the plain-function face of the scenario plug-in.
#ifndef REZIDIDAZI_TESTS_SCENARIOS_SINKSCENARIO_H
#define REZIDIDAZI_TESTS_SCENARIOS_SINKSCENARIO_H

#include <unistd.h>

#include <string>

namespace rzscenario {

inline constexpr const char* kCategory = "SinkScenario";

// One line on standard output in one write(2): usable at every stage of
// the process's exit, stdio state notwithstanding.
inline void Say(const std::string& text) {
  const std::string line = text + "\n";
  const char* data = line.data();
  size_t left = line.size();
  while (left > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, data, left);
    if (written <= 0) return;
    data += written;
    left -= static_cast<size_t>(written);
  }
}

inline const char* NullOrSet(const void* pointer) {
  return pointer == nullptr ? "null" : "set";
}

// The scenario plug-in, loaded with dlopen by a program that does not link
// the library itself.
extern "C" {
using PluginSetup = void (*)();
using PluginTeardown = void (*)();
using PluginCreateSink = void* (*)();
using PluginDestroySink = void (*)(void* sink);
using PluginLog = void (*)(const char* message);
using PluginRegistry = void (*)(const void** list, const void** mutex);
}

}  // namespace rzscenario

#endif
