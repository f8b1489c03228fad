// A Logger configured from a file, and a LogSink that receives every record.
// Run it with QV_LOG_CONFIG naming a configuration, such as logging.logcfg
// beside this file; `rztool doctor` says why logging is off when it is.
#include <ReZididAzi/LogMacros.h>
#include <ReZididAzi/LogSink.h>
#include <ReZididAzi/Logger.h>

#include <cstdio>

namespace {

const char* LevelName(ReZididAzi::PriorityLevel level) {
  if (level >= ReZididAzi::PRIORITY_ERROR) return "ERROR";
  return level >= ReZididAzi::PRIORITY_WARN ? "WARN" : "INFO";
}

// Sees each record with the place it was logged at, whatever log4cxx's
// appenders do with it.
class PrintingSink : public ReZididAzi::LogSink {
 public:
  void Write(ReZididAzi::PriorityLevel level, const char* /*file*/, unsigned int /*line*/,
             const char* function, const char* category, const char* message) override {
    std::printf("sink: %s %s in %s: %s\n", category, LevelName(level), function, message);
  }
};

}  // namespace

int main() {
  // Made before the first Logger and gone after the last, so no thread logs
  // while it is half made.
  const PrintingSink sink;
  // The first Logger of the process loads log4cxx and reads QV_LOG_CONFIG.
  const ReZididAzi::Logger log("camera", ReZididAzi::CONFIG_FROM_FILE);
  if (!log.IsPriorityEnabled(ReZididAzi::PRIORITY_ERROR)) {
    std::printf("logging is off: set QV_LOG_CONFIG (rztool doctor says why)\n");
    return 1;
  }
  for (int frame = 1; frame <= 2; ++frame) RZ_LOG_INFO(log, "frame %d captured", frame);
  RZ_LOG_WARN(log, "exposure clipped at %d us", 10000);
  // Logs at ERROR and is the Result to hand on.
  const ReZididAzi::Result failed =
      RZ_LOG_RESULT(log, ReZididAzi::TIMEOUT, "no frame after %u ms", 500u);
  std::printf("result: %s: %s\n", failed.GetCodeString(), failed.GetDescription());
  return 0;
}
