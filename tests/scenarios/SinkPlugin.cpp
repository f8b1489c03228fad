// The scenario plug-in: a module linked against the library, loaded by a
// program that is not, so that the library is loaded and unloaded with it.
#include <ReZididAzi/LogSink.h>
#include <ReZididAzi/Logger.h>

#include <cstring>
#include <string>

#include "SinkScenario.h"

namespace {

class PrintingSink final : public ReZididAzi::LogSink {
 public:
  ~PrintingSink() override {
    rzscenario::Say("sink destroyed");
  }
  void Write(ReZididAzi::PriorityLevel, const char*, unsigned int, const char*,
             const char* category, const char* message) override {
    if (std::strcmp(category, rzscenario::kCategory) == 0) {
      rzscenario::Say(std::string("received ") + message);
    }
  }
};

// Made once, so that records can still be logged after the library's
// static objects are gone (constructing a logger then would need them).
ReZididAzi::Logger* gLogger = nullptr;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void RzPluginSetup() {
  if (gLogger == nullptr)
    gLogger = new ReZididAzi::Logger(rzscenario::kCategory, ReZididAzi::CONFIG_FROM_FILE);
}

__attribute__((visibility("default"))) void RzPluginTeardown() {
  delete gLogger;
  gLogger = nullptr;
}

__attribute__((visibility("default"))) void* RzPluginCreateSink() {
  return new PrintingSink();
}

__attribute__((visibility("default"))) void RzPluginDestroySink(void* sink) {
  delete static_cast<PrintingSink*>(sink);
}

__attribute__((visibility("default"))) void RzPluginLog(const char* message) {
  static_cast<void>(
      gLogger->LogResult(ReZididAzi::TIMEOUT, __FILE__, __LINE__, "Scenario", "%s", message));
}

__attribute__((visibility("default"))) void RzPluginRegistry(const void** list,
                                                             const void** mutex) {
  *list = ReZididAzi::LogSink::sLogSinks;
  *mutex = ReZididAzi::LogSink::sLogSinksMutex;
}
}
