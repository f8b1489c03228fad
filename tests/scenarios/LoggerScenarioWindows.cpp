// A fresh process for the logger's start on Windows, run from a folder laid
// out as the test needs. Reports on standard error, one "scenario: " line
// each, so that standard output holds only what the library writes there.
//
//   sinks      the first logger logs one record and fails once; reports
//              whether it is bound and what a sink received
//   restart    two starts, with log4cxx released between them
//   installer  the installer configuration, then one record (TEXT, or
//              "installer record")
//   refuse     a record that the log4cxx double refuses
//   text       a record of UTF-8 text on a category of UTF-8 text
//   plugin     thread B loads plugin DLL (whose initialiser constructs a
//              Logger) while thread A constructs the first Logger
//   plugin-in-start
//              as plugin, but B loads the plug-in (which constructs its
//              Logger at once) as soon as A's start holds the logger's mutex
//   linger     one record, then the process lives on a little before it ends,
//              so that threads log4cxx started wait by then
//   exit-dll   the first Logger, then the end of the process, where an SDK
//              DLL beside the program logs from a static destructor
//   thread     a Thread named "Kamera-Worker" logs one record, and reports
//              its thread id
//   exit-held  the first Logger, then the end of the process while another
//              thread holds the logger's mutex; a sink that lives on prints
//              what it receives
#include <ReZididAzi/LogSink.h>
#include <ReZididAzi/LogStatus.h>
#include <ReZididAzi/Logger.h>
#include <ReZididAzi/Thread.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "RecordingSink.h"

namespace {

using ReZididAzi::CONFIG_FROM_FILE;
using ReZididAzi::CONFIG_INSTALLER_LOG;
using ReZididAzi::Logger;
using ReZididAzi::PRIORITY_ERROR;
using ReZididAzi::PRIORITY_INFO;

void Report(const std::string& line) {
  std::fprintf(stderr, "scenario: %s\n", line.c_str());
}

void ReportRecords(const rztest::RecordingSink& sink) {
  for (const rztest::LogRecord& record : sink.Records()) {
    Report("record category=" + record.category + " level=" + std::to_string(record.level) +
           " message=" + record.message);
  }
}

void ReportState(const Logger& logger) {
  Report("count=" + std::to_string(Logger::sLoggerCount) +
         " enabled=" + std::to_string(logger.IsPriorityEnabled(PRIORITY_ERROR) ? 1 : 0));
}

int Sinks() {
  const rztest::RecordingSink sink;
  {
    const Logger logger("Scenario", CONFIG_FROM_FILE);
    ReportState(logger);
    const ReZididAzi::LogStatus status = ReZididAzi::GetLogStatus();
    Report("log4cxx=" + status.log4cxxPath + " found=" + std::to_string(status.log4cxxFound) +
           " error=" + status.loadError);
    logger.Log(PRIORITY_INFO, __FILE__, __LINE__, "Scenario::Sinks", "logged");
    logger.LogResult(ReZididAzi::TIMEOUT, __FILE__, __LINE__, "Scenario::Sinks", "failed");
  }
  ReportRecords(sink);
  return 0;
}

int Restart() {
  const rztest::RecordingSink sink;
  {
    const Logger first("Scenario", CONFIG_FROM_FILE);
    ReportState(first);
  }
  Logger::UnloadImports();
  const ReZididAzi::LogStatus between = ReZididAzi::GetLogStatus();
  Report("between on=" + std::to_string(between.loggingOn ? 1 : 0) +
         " loaded=" + std::to_string(between.log4cxxLoaded ? 1 : 0));
  const Logger second("Scenario", CONFIG_FROM_FILE);
  ReportState(second);
  ReportRecords(sink);
  return 0;
}

// A program that diagnoses its logging first, then logs.
int DiagnoseThenLog() {
  const ReZididAzi::LogStatus diagnosed = ReZididAzi::DiagnoseLogging();
  Report("diagnosed healthy=" + std::to_string(ReZididAzi::IsLogHealthy(diagnosed) ? 1 : 0));
  const Logger logger("Scenario", CONFIG_FROM_FILE);
  logger.Log(PRIORITY_INFO, __FILE__, __LINE__, "Scenario::DiagnoseThenLog", "after diagnosis");
  return 0;
}

// `text` is the record, unique to the run: the installer log is shared.
int Installer(const std::string& text) {
  const Logger logger("Installer", CONFIG_INSTALLER_LOG);
  ReportState(logger);
  logger.Log(PRIORITY_INFO, __FILE__, __LINE__, "Scenario::Installer", "%s", text.c_str());
  Report("file=" + ReZididAzi::GetLogStatus().configPath);
  return 0;
}

int Refuse() {
  const rztest::RecordingSink sink;
  {
    const Logger logger("Scenario", CONFIG_FROM_FILE);
    logger.Log(PRIORITY_ERROR, __FILE__, __LINE__, "Scenario::Refuse", "refuse me");
  }
  ReportRecords(sink);
  return 0;
}

int Text() {
  const Logger logger(
      "Kamera.\xC3\x9C"
      "bersicht.\xE6\x97\xA5",
      CONFIG_FROM_FILE);
  ReportState(logger);
  logger.Log(PRIORITY_INFO, __FILE__, __LINE__, "Scenario::Text", "%s",
             "caf\xC3\xA9 \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x93\xB7");
  return 0;
}

// A watchdog, not a measurement: a deadlock never ends. ExitProcess would
// wait for the loader's lock as well.
void AwaitBothOrEnd(HANDLE (&done)[2]) {
  if (WaitForMultipleObjects(2, done, TRUE, 60000) == WAIT_OBJECT_0) return;
  Report("deadlock");
  std::fflush(stderr);
  TerminateProcess(GetCurrentProcess(), 3);
}

// Whether the plug-in loaded and bound its logger, and whether the logger
// of the other thread bound.
void ReportPluginRace(HMODULE loaded, bool bound) {
  using Bound = int (*)();
  const auto pluginBound = loaded != nullptr ? reinterpret_cast<Bound>(reinterpret_cast<void*>(
                                                   GetProcAddress(loaded, "PluginLoggerBound")))
                                             : nullptr;
  Report("plugin loaded=" + std::to_string(loaded != nullptr ? 1 : 0) +
         " bound=" + std::to_string(pluginBound != nullptr ? pluginBound() : -1) +
         " first bound=" + std::to_string(bound ? 1 : 0));
}

// The plug-in's initialiser sets the event, waits a little so that thread A
// is inside its first Logger by then, and constructs a Logger of its own
// while it holds the loader's lock. Both threads end unless they deadlock.
int Plugin(const char* folder) {
  const std::string event = "rz-plugin-" + std::to_string(GetCurrentProcessId());
  HANDLE const inLoader = CreateEventA(nullptr, TRUE, FALSE, event.c_str());
  const std::string plugin = std::string(folder) + "\\logging_plugin.dll";
  HANDLE done[] = {CreateEventA(nullptr, TRUE, FALSE, nullptr),
                   CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  HANDLE const aRunning = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  bool bound = false;
  // A starts first: a thread's start takes the loader's lock too.
  std::thread a([&] {
    SetEvent(aRunning);
    WaitForSingleObject(inLoader, INFINITE);
    const Logger first("Scenario", CONFIG_FROM_FILE);
    bound = first.IsPriorityEnabled(PRIORITY_ERROR);
    SetEvent(done[1]);
  });
  WaitForSingleObject(aRunning, INFINITE);
  HMODULE loaded = nullptr;
  std::thread b([&] {
    loaded = LoadLibraryA(plugin.c_str());
    SetEvent(done[0]);
  });
  AwaitBothOrEnd(done);
  b.join();
  a.join();
  ReportPluginRace(loaded, bound);
  CloseHandle(inLoader);
  CloseHandle(aRunning);
  CloseHandle(done[0]);
  CloseHandle(done[1]);
  return 0;
}

// B waits until A's start holds the logger's mutex (or A is done), then
// loads the plug-in, whose Logger then waits for that mutex while B holds
// the loader's lock: A's start must need that lock no more.
int PluginInStart(const char* folder) {
  SetEnvironmentVariableA("RZ_PLUGIN_WAIT_MS", "0");
  const std::string plugin = std::string(folder) + "\\logging_plugin.dll";
  HANDLE done[] = {CreateEventA(nullptr, TRUE, FALSE, nullptr),
                   CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  std::atomic<bool> aStarted{false};
  std::atomic<bool> aDone{false};
  bool bound = false;
  HMODULE loaded = nullptr;
  std::thread b([&] {
    while (!aStarted) std::this_thread::yield();
    while (!aDone && Logger::sLoggerMutex.Wait_ms(0).GetCode() == ReZididAzi::OK) {
      Logger::sLoggerMutex.Release();
    }
    loaded = LoadLibraryA(plugin.c_str());
    SetEvent(done[0]);
  });
  std::thread a([&] {
    aStarted = true;
    const Logger first("Scenario", CONFIG_FROM_FILE);
    aDone = true;
    bound = first.IsPriorityEnabled(PRIORITY_ERROR);
    SetEvent(done[1]);
  });
  AwaitBothOrEnd(done);
  b.join();
  a.join();
  ReportPluginRace(loaded, bound);
  CloseHandle(done[0]);
  CloseHandle(done[1]);
  return 0;
}

// A file appender that flushes on a timer, or an asynchronous one, runs a
// thread of log4cxx's, which waits by the time the process ends.
int Linger() {
  const Logger logger("Scenario", CONFIG_FROM_FILE);
  ReportState(logger);
  logger.Log(PRIORITY_INFO, __FILE__, __LINE__, "Scenario::Linger", "lingering");
  Sleep(300);
  Report("ending");
  std::fflush(stderr);
  return 0;
}

// The SDK DLL, imported by the program, is detached at exit after log4cxx
// (loaded later): its destructor's records may reach only the sinks.
int ExitDll(const char* folder) {
  const std::string sdk = std::string(folder) + "\\exit_logger.dll";
  if (LoadLibraryA(sdk.c_str()) == nullptr) return 4;
  const Logger first("Scenario", CONFIG_FROM_FILE);
  ReportState(first);
  first.Log(PRIORITY_INFO, __FILE__, __LINE__, "Scenario::ExitDll", "before exit");
  return 0;
}

class NamedWorker final : public ReZididAzi::Thread {
 public:
  NamedWorker() : Thread("Kamera-Worker", InternalPriorityNormal, false) {}
  ReZididAzi::Result Function() override {
    const Logger record("Scenario", CONFIG_FROM_FILE);
    record.Log(PRIORITY_INFO, __FILE__, __LINE__, "Scenario::NamedWorker", "from the worker");
    return ReZididAzi::Result(ReZididAzi::OK);
  }
};

int NamedThread() {
  NamedWorker worker;
  worker.StartThread();
  worker.WaitUntilSignaled();
  Report("worker id=" + std::to_string(worker.GetThreadID()));
  return 0;
}

// Prints every record it receives, to the end of the process.
class PrintingSink final : public ReZididAzi::LogSink {
 public:
  void Write(ReZididAzi::PriorityLevel, const char*, unsigned int, const char*,
             const char* category, const char* message) override {
    std::fprintf(stderr, "sink: %s %s\n", category, message);
    std::fflush(stderr);
  }
};

// ExitProcess ends the holder first: the mutex is left abandoned to the
// library's detach, which must not touch it.
int ExitHeld() {
  new PrintingSink;  // lives to the end of the process, on purpose
  {
    const Logger first("Scenario", CONFIG_FROM_FILE);
    ReportState(first);
  }
  HANDLE const held = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::thread([held] {
    Logger::sLoggerMutex.Wait();
    SetEvent(held);
    Sleep(INFINITE);
  }).detach();
  WaitForSingleObject(held, INFINITE);
  Report("exiting");
  std::fflush(stderr);
  return 0;
}

// This program's folder.
std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder = path;
  return folder.substr(0, folder.find_last_of('\\'));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string command = argv[1];
  if (command == "sinks") return Sinks();
  if (command == "restart") return Restart();
  if (command == "diagnose-then-log") return DiagnoseThenLog();
  if (command == "installer") return Installer(argc > 2 ? argv[2] : "installer record");
  if (command == "refuse") return Refuse();
  if (command == "text") return Text();
  if (command == "plugin") return Plugin(ProgramFolder().c_str());
  if (command == "plugin-in-start") return PluginInStart(ProgramFolder().c_str());
  if (command == "linger") return Linger();
  if (command == "exit-dll") return ExitDll(ProgramFolder().c_str());
  if (command == "exit-held") return ExitHeld();
  if (command == "thread") return NamedThread();
  return 2;
}
