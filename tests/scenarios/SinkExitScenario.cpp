// Fresh-process checks of the sink registry's life, selected by argv[1]:
//   fresh           the registry is absent until GetSinks creates it, empty
//   first-dispatch  the first record creates the registry
//   exit            the registry outlives the program's static objects: a
//                   record logged from one of them reaches a live sink
#include <ReZididAzi/LogSink.h>
#include <ReZididAzi/Logger.h>

#include <cstring>
#include <memory>
#include <string>

#include "SinkScenario.h"

namespace {

using ReZididAzi::LogSink;
using rzscenario::NullOrSet;
using rzscenario::Say;

class PrintingSink final : public LogSink {
 public:
  ~PrintingSink() override {
    Say("sink destroyed");
  }
  void Write(ReZididAzi::PriorityLevel, const char*, unsigned int, const char*,
             const char* category, const char* message) override {
    if (std::strcmp(category, rzscenario::kCategory) == 0) Say(std::string("received ") + message);
  }
};

void LogToSinks(const char* message) {
  const ReZididAzi::Logger logger(rzscenario::kCategory, ReZididAzi::CONFIG_FROM_FILE);
  static_cast<void>(
      logger.LogResult(ReZididAzi::TIMEOUT, __FILE__, __LINE__, "Scenario", "%s", message));
}

void SayRegistry(const char* when) {
  Say(std::string(when) + ": sinks=" + NullOrSet(LogSink::sLogSinks) +
      " mutex=" + NullOrSet(LogSink::sLogSinksMutex));
}

// Static objects are destroyed in reverse order of construction, before the
// library is detached: the library was loaded, and its objects built, first.
std::unique_ptr<PrintingSink> gSink;

struct LateRecord {
  bool armed = false;
  ~LateRecord() {
    if (!armed) return;
    SayRegistry("late");
    LogToSinks("late");
    Say("late record done");
  }
} gLate;

int Fresh() {
  SayRegistry("before");
  std::list<LogSink*>* const sinks = LogSink::GetSinks();
  Say(std::string("list=") + NullOrSet(sinks) + " empty=" + (sinks->empty() ? "yes" : "no") +
      " same=" + (sinks == LogSink::sLogSinks ? "yes" : "no"));
  SayRegistry("after");
  return 0;
}

int FirstDispatch() {
  SayRegistry("before");
  LogToSinks("nobody listens");
  SayRegistry("after");
  return 0;
}

int Exit() {
  gSink = std::make_unique<PrintingSink>();
  gLate.armed = true;
  LogToSinks("early");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "fresh") return Fresh();
  if (mode == "first-dispatch") return FirstDispatch();
  if (mode == "exit") return Exit();
  Say("unknown mode " + mode);
  return 2;
}
