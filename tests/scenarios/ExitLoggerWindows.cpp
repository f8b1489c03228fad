// An SDK DLL that logs from a static destructor: at process exit it is
// detached after log4cxx, which the library loaded later. Its record must
// reach the sinks only; the line on standard error says that the destructor
// came through.
#include <ReZididAzi/LogSink.h>
#include <ReZididAzi/Logger.h>

#include <cstdio>
#include <cstring>

namespace {

class CountingSink final : public ReZididAzi::LogSink {
 public:
  void Write(ReZididAzi::PriorityLevel, const char*, unsigned int, const char*, const char*,
             const char* message) override {
    if (std::strcmp(message, "from a static destructor") == 0) ++mReceived;
  }
  int Received() const {
    return mReceived;
  }

 private:
  int mReceived = 0;
};

struct ExitLogger {
  ~ExitLogger() {
    const ReZididAzi::Logger logger("Sdk", ReZididAzi::CONFIG_FROM_FILE);
    logger.Log(ReZididAzi::PRIORITY_INFO, __FILE__, __LINE__, "Sdk::~ExitLogger",
               "from a static destructor");
    logger.LogResult(1, __FILE__, __LINE__, "Sdk::~ExitLogger", "from a static destructor");
    std::fprintf(stderr, "sdk: destructor logged, sink received %d\n", sink.Received());
    std::fflush(stderr);
  }
  CountingSink sink;
};

const ExitLogger gExitLogger;

}  // namespace
