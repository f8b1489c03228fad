// Fresh-process scenarios of the logger, run by logger_scenario_tests from a
// temporary folder that holds a copy of the library beside this program.
// Reports go to standard error as "scenario: ..." lines; standard output is
// left to the library.
#include <ReZididAzi/LogStatus.h>
#include <ReZididAzi/Logger.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "RecordingSink.h"

using ReZididAzi::CONFIG_FROM_FILE;
using ReZididAzi::CONFIG_INSTALLER_LOG;
using ReZididAzi::Logger;
using ReZididAzi::PRIORITY_ERROR;
using ReZididAzi::PRIORITY_INFO;

namespace {

void Report(const std::string& line) {
  std::fprintf(stderr, "scenario: %s\n", line.c_str());
}

void ReportState(const Logger& logger) {
  Report("count=" + std::to_string(Logger::sLoggerCount) +
         " enabled=" + std::to_string(logger.IsPriorityEnabled(PRIORITY_ERROR) ? 1 : 0));
}

// A logger constructed before the library's process-wide objects exist: the
// executable's pre-initialisers run before any library's initialisers.
alignas(Logger) unsigned char gEarlyStorage[sizeof(Logger)];
Logger* gEarly = nullptr;
unsigned int gEarlyResultCode = 0;

// The environment is not set up yet; the loader passes it.
void ConstructEarly(int, char**, char** environment) {
  for (char** entry = environment; *entry != nullptr; ++entry) {
    if (std::string(*entry) == "RZ_SCENARIO_EARLY=1") {
      gEarly = new (gEarlyStorage) Logger("Early", CONFIG_FROM_FILE);
    }
    // A failure reported before the library's objects exist: the record has
    // no registry of sinks to reach yet.
    if (std::string(*entry) == "RZ_SCENARIO_EARLY_RESULT=1") {
      const Logger early("Early", CONFIG_FROM_FILE);
      const ReZididAzi::Result result =
          early.LogResult(ReZididAzi::TIMEOUT, __FILE__, __LINE__, "Scenario::Early", "early");
      gEarlyResultCode = result.GetCode();
    }
  }
}

__attribute__((section(".preinit_array"), used)) void (*const kPreinit)(int, char**,
                                                                        char**) = &ConstructEarly;

// A static object of the program, constructed before main, whose destructor
// logs during the exit clean-up, after log4cxx's own static objects (made by
// the first logger, during main) are already gone.
class LogsAtExit {
 public:
  ~LogsAtExit() {
    if (mHeld == nullptr) return;
    mHeld->Log(PRIORITY_ERROR, __FILE__, __LINE__, "Scenario::LogsAtExit", "held at exit");
    const Logger temporary("Scenario", CONFIG_FROM_FILE);
    temporary.Log(PRIORITY_ERROR, __FILE__, __LINE__, "Scenario::LogsAtExit", "made at exit");
    temporary.LogResult(ReZididAzi::TIMEOUT, __FILE__, __LINE__, "Scenario::LogsAtExit",
                        "failed at exit");
    delete mHeld;
    std::fprintf(stderr, "scenario: logged at exit\n");
  }
  Logger* mHeld = nullptr;
};
LogsAtExit gLogsAtExit;

// After a start that found no configuration file, log4cxx stays loaded; a
// logger made during the exit clean-up, after log4cxx's own objects are gone,
// applies the installer configuration and must leave log4cxx alone.
struct InstallerAtExit {
  bool armed = false;
  ~InstallerAtExit() {
    if (!armed) return;
    const Logger installer("Scenario", CONFIG_INSTALLER_LOG);
    installer.Log(PRIORITY_ERROR, __FILE__, __LINE__, "Scenario::InstallerAtExit", "at exit");
    std::fprintf(stderr, "scenario: installer at exit done\n");
  }
};
InstallerAtExit gInstallerAtExit;

int ExitAfterFailedStart() {
  const Logger logger("Scenario", CONFIG_FROM_FILE);
  ReportState(logger);
  gInstallerAtExit.armed = true;
  return 0;
}

int Early() {
  Report("early result=" + std::to_string(gEarlyResultCode));
  return 0;
}

int ExitStatic() {
  gLogsAtExit.mHeld = new Logger("Scenario", CONFIG_FROM_FILE);
  gLogsAtExit.mHeld->Log(PRIORITY_INFO, __FILE__, __LINE__, "Scenario::ExitStatic", "in main");
  ReportState(*gLogsAtExit.mHeld);
  return 0;
}

int Status() {
  const Logger logger("Scenario", CONFIG_FROM_FILE);
  ReportState(logger);
  const ReZididAzi::LogStatus status = ReZididAzi::GetLogStatus();
  Report("source=" + status.configSource);
  Report("properties=" + std::to_string(status.propertyCount));
  Report("on=" + std::to_string(status.loggingOn ? 1 : 0));
  Report("threshold=" + status.threshold);
  return 0;
}

// reconfigure FILE: a start, then the configuration of FILE applied on top.
int Reconfigure(const char* file) {
  Logger logger("Scenario", CONFIG_FROM_FILE);
  Report("threshold=" + ReZididAzi::GetLogStatus().threshold);
  if (::setenv("QV_LOG_CONFIG", file, 1) != 0) return 3;
  logger.ResetConfiguration(CONFIG_FROM_FILE);
  Report("then threshold=" + ReZididAzi::GetLogStatus().threshold +
         " info=" + std::to_string(logger.IsPriorityEnabled(PRIORITY_INFO) ? 1 : 0));
  return 0;
}

// log COUNT: COUNT INFO records and one ERROR record on "Scenario".
int LogRecords(int count) {
  const Logger logger("Scenario", CONFIG_FROM_FILE);
  for (int i = 0; i < count; ++i) {
    logger.Log(PRIORITY_INFO, __FILE__, __LINE__, "Scenario::Log", "record %d", i);
  }
  logger.Log(PRIORITY_ERROR, __FILE__, __LINE__, "Scenario::Log", "last record");
  ReportState(logger);
  return 0;
}

// Each argument as one record's message.
int LogMessages(int count, char** messages) {
  const Logger logger("Scenario", CONFIG_FROM_FILE);
  for (int i = 0; i < count; ++i) {
    logger.Log(PRIORITY_INFO, __FILE__, __LINE__, "Scenario::LogMessages", "%s", messages[i]);
  }
  ReportState(logger);
  return 0;
}

int Installer(int count) {
  const Logger logger("Installer", CONFIG_INSTALLER_LOG);
  const std::string padding(200, 'i');
  for (int i = 0; i < count; ++i) {
    logger.Log(PRIORITY_INFO, __FILE__, __LINE__, "Scenario::Installer", "%06d %s", i,
               padding.c_str());
  }
  ReportState(logger);
  return 0;
}

// Two starts: the second one after every logger is gone and log4cxx released.
int Restart() {
  {
    const Logger first("Scenario", CONFIG_FROM_FILE);
    first.Log(PRIORITY_INFO, __FILE__, __LINE__, "Scenario::Restart", "first start");
  }
  Logger::UnloadImports();
  const ReZididAzi::LogStatus between = ReZididAzi::GetLogStatus();
  Report("between on=" + std::to_string(between.loggingOn ? 1 : 0) +
         " loaded=" + std::to_string(between.log4cxxLoaded ? 1 : 0));
  const Logger second("Scenario", CONFIG_FROM_FILE);
  second.Log(PRIORITY_INFO, __FILE__, __LINE__, "Scenario::Restart", "second start");
  ReportState(second);
  return 0;
}

// A program that diagnoses its logging first, then logs.
int DiagnoseThenLog() {
  const ReZididAzi::LogStatus diagnosed = ReZididAzi::DiagnoseLogging();
  Report("diagnosed healthy=" + std::to_string(ReZididAzi::IsLogHealthy(diagnosed) ? 1 : 0));
  const Logger logger("Scenario", CONFIG_FROM_FILE);
  logger.Log(PRIORITY_INFO, __FILE__, __LINE__, "Scenario::DiagnoseThenLog", "after diagnosis");
  Report("appenders=" + std::to_string(ReZididAzi::GetLogStatus().rootAppenders.size()));
  return 0;
}

// UnloadImports while a bound logger exists changes nothing.
int UnloadHeld() {
  const Logger held("Scenario", CONFIG_FROM_FILE);
  Logger::UnloadImports();
  const Logger next("Scenario", CONFIG_FROM_FILE);
  next.Log(PRIORITY_INFO, __FILE__, __LINE__, "Scenario::UnloadHeld", "still loaded");
  ReportState(next);
  return 0;
}

// The first start fails for want of a file; a later installer logger applies
// its configuration and is inert all the same.
int InstallerAfterFailure() {
  const Logger first("Scenario", CONFIG_FROM_FILE);
  ReportState(first);
  const Logger installer("Installer", CONFIG_INSTALLER_LOG);
  installer.Log(PRIORITY_ERROR, __FILE__, __LINE__, "Scenario::InstallerAfterFailure",
                "never written");
  ReportState(installer);
  Report("source=" + ReZididAzi::GetLogStatus().configSource);
  return 0;
}

std::string CountAfter(const char* step) {
  return std::string(step) + "=" + std::to_string(Logger::sLoggerCount);
}

// Bound and inert loggers meet through copies and assignments; needs
// RZ_SCENARIO_EARLY for the inert one.
int Copies() {
  if (gEarly == nullptr) return 3;
  std::vector<std::string> steps;
  steps.push_back(CountAfter("start"));
  {
    Logger bound("Scenario", CONFIG_FROM_FILE);
    steps.push_back(CountAfter("bound"));
    Logger inertCopy(*gEarly);
    steps.push_back(CountAfter("copy-of-inert"));
    inertCopy = bound;
    steps.push_back(CountAfter("inert=bound"));
    inertCopy = *gEarly;
    steps.push_back(CountAfter("bound=inert"));
    Logger& alias = bound;
    bound = alias;
    steps.push_back(CountAfter("self"));
    Logger boundCopy(bound);
    steps.push_back(CountAfter("copy-of-bound"));
    boundCopy = bound;
    steps.push_back(CountAfter("bound=bound"));
    Logger made = *gEarly;
    made = boundCopy;
    steps.push_back(CountAfter("made=bound"));
    Report("early enabled=" + std::to_string(gEarly->IsPriorityEnabled(PRIORITY_ERROR) ? 1 : 0) +
           " made enabled=" + std::to_string(made.IsPriorityEnabled(PRIORITY_ERROR) ? 1 : 0));
  }
  steps.push_back(CountAfter("end"));
  gEarly->~Logger();
  gEarly = nullptr;
  steps.push_back(CountAfter("early-gone"));
  std::string line;
  for (const std::string& step : steps) line += (line.empty() ? "" : " ") + step;
  Report(line);
  return 0;
}

// Threads construct, copy, assign and log all at once, from the very first
// logger of the process on.
int Race(int threads, int rounds) {
  std::atomic<bool> go{false};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&go, rounds, t] {
      while (!go.load()) {
      }
      const std::string category = "Race" + std::to_string(t % 4);
      for (int i = 0; i < rounds; ++i) {
        Logger logger(category.c_str(), CONFIG_FROM_FILE);
        Logger copy(logger);
        Logger other("Race", CONFIG_FROM_FILE);
        copy = other;
        other = logger;
        if (copy.IsPriorityEnabled(PRIORITY_INFO)) {
          copy.Log(PRIORITY_INFO, __FILE__, __LINE__, "Scenario::Race", "thread %d round %d", t, i);
        }
        const ReZididAzi::Result result =
            other.LogResult(ReZididAzi::TIMEOUT, __FILE__, __LINE__, "Scenario::Race",
                            "thread %d failed round %d", t, i);
        if (result.GetCode() != ReZididAzi::TIMEOUT) std::abort();
      }
    });
  }
  go = true;
  for (std::thread& worker : workers) worker.join();
  Report(CountAfter("count"));
  return 0;
}

// The system line reaches the sinks (it is written through Log).
int SinkSystemLine() {
  rztest::RecordingSink sink;
  {
    const Logger logger("Scenario", CONFIG_FROM_FILE);
    logger.Log(PRIORITY_INFO, __FILE__, __LINE__, "Scenario::SinkSystemLine", "after start");
  }
  for (const rztest::LogRecord& record : sink.Records()) {
    Report("record category=" + record.category + " level=" + std::to_string(record.level) +
           " function=" + record.function + " message=" + record.message);
  }
  return 0;
}

// Thread B opens a plug-in whose constructor (run under the loader's lock)
// writes to the pipe named by RZ_PLUGIN_SIGNAL_FD, waits a little and
// constructs a Logger; thread A, already running, then constructs the
// first Logger. Both end unless they deadlock.
int Plugin(const char* plugin) {
  int signal[2];
  if (::pipe(signal) != 0) return 4;
  ::setenv("RZ_PLUGIN_SIGNAL_FD", std::to_string(signal[1]).c_str(), 1);
  std::mutex mutex;
  std::condition_variable changed;
  int finished = 0;
  const auto finish = [&] {
    const std::lock_guard<std::mutex> hold(mutex);
    ++finished;
    changed.notify_all();
  };
  bool bound = false;
  std::thread a([&] {
    char byte = 0;
    if (::read(signal[0], &byte, 1) == 1) {
      const Logger first("Scenario", CONFIG_FROM_FILE);
      bound = first.IsPriorityEnabled(PRIORITY_ERROR);
    }
    finish();
  });
  void* loaded = nullptr;
  std::thread b([&] {
    loaded = ::dlopen(plugin, RTLD_NOW);
    finish();
  });
  {
    std::unique_lock<std::mutex> hold(mutex);
    // A watchdog, not a measurement: a deadlock never ends.
    if (!changed.wait_for(hold, std::chrono::seconds(60), [&] { return finished == 2; })) {
      Report("deadlock");
      std::fflush(stderr);
      ::_exit(3);
    }
  }
  a.join();
  b.join();
  int pluginBound = -1;
  if (loaded != nullptr) {
    if (void* const symbol = ::dlsym(loaded, "PluginLoggerBound")) {
      pluginBound = reinterpret_cast<int (*)()>(symbol)();
    }
  }
  Report("plugin loaded=" + std::to_string(loaded != nullptr ? 1 : 0) +
         " bound=" + std::to_string(pluginBound) + " first bound=" + std::to_string(bound ? 1 : 0));
  return 0;
}

int Usage() {
  std::fprintf(stderr, "usage: logger_scenario COMMAND [ARGS...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  // log4cxx names files in the locale's encoding.
  if (std::getenv("RZ_SCENARIO_LOCALE") != nullptr) std::setlocale(LC_ALL, "");
  const std::string command = argv[1];
  const int number = argc > 2 ? std::atoi(argv[2]) : 0;
  if (command == "status") return Status();
  if (command == "reconfigure" && argc > 2) return Reconfigure(argv[2]);
  if (command == "exit-static") return ExitStatic();
  if (command == "exit-after-failed-start") return ExitAfterFailedStart();
  if (command == "early") return Early();
  if (command == "log") return LogRecords(number);
  if (command == "messages") return LogMessages(argc - 2, argv + 2);
  if (command == "installer") return Installer(number);
  if (command == "restart") return Restart();
  if (command == "unload-held") return UnloadHeld();
  if (command == "diagnose-then-log") return DiagnoseThenLog();
  if (command == "installer-after-failure") return InstallerAfterFailure();
  if (command == "copies") return Copies();
  if (command == "race") return Race(number, argc > 3 ? std::atoi(argv[3]) : 100);
  if (command == "sink-system-line") return SinkSystemLine();
  if (command == "plugin" && argc > 2) return Plugin(argv[2]);
  return Usage();
}
