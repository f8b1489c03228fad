// The logger's start on Windows in fresh processes, each run from a
// temporary folder that holds a copy of the library and, as the test asks,
// the binding DLL beside it and log4cxx.dll (or a file that is no DLL) at the
// fixed place <folder>\log4cxx\x64\Release\log4cxx.dll. "Built" is the
// log4cxx.dll and binding of the build (the test doubles when it has none);
// the doubles stand in only where the real DLL cannot show the case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "ChildProcess.h"

namespace {

namespace fs = std::filesystem;

enum class Log4cxx { Built, Double, Split, Absent, NotALibrary, OtherDll };
enum class Binding { Built, Double, Absent };

#ifdef RZ_BUILT_LOG4CXX
constexpr bool kRealLog4cxx = true;
const fs::path kBuiltLog4cxx = RZ_BUILT_LOG4CXX;
const fs::path kBuiltBinding = RZ_BUILT_BINDING;
#else
constexpr bool kRealLog4cxx = false;
const fs::path kBuiltLog4cxx = fs::path(RZ_DOUBLES_DIR) / "log4cxx.dll";
const fs::path kBuiltBinding = fs::path(RZ_DOUBLES_DIR) / "ReZididAziLog4cxx.dll";
#endif

// The C runtime's text mode writes each line end as CR LF.
void WithoutCarriageReturns(std::string& text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
}

class ScenarioFolder {
 public:
  ScenarioFolder(Log4cxx log4cxx, Binding binding, const std::string& subfolder = "lib") {
    mRoot = mDir.Path() / fs::u8path(subfolder);
    fs::create_directories(mRoot);
    fs::copy_file(RZ_LIBRARY_FILE, mRoot / "ReZididAzi.dll");
    fs::copy_file(RZ_SCENARIO_PROGRAM, mRoot / "logger_scenario.exe");
    for (const char* file :
         {"logging_plugin.dll", "exit_logger.dll", "unload_probe.dll", "unload_scenario.exe"}) {
      fs::copy_file(fs::path(RZ_SCENARIO_DIR) / file, mRoot / file);
    }
    if (binding == Binding::Double) {
      fs::copy_file(fs::path(RZ_DOUBLES_DIR) / "ReZididAziLog4cxx.dll",
                    mRoot / "ReZididAziLog4cxx.dll");
    } else if (binding == Binding::Built) {
      fs::copy_file(kBuiltBinding, mRoot / "ReZididAziLog4cxx.dll");
    }
    const fs::path place = mRoot / "log4cxx" / "x64" / "Release";
    if (log4cxx == Log4cxx::Absent) return;
    fs::create_directories(place);
    if (log4cxx == Log4cxx::Built) {
      fs::copy_file(kBuiltLog4cxx, place / "log4cxx.dll");
    } else if (log4cxx == Log4cxx::Double) {
      fs::copy_file(fs::path(RZ_DOUBLES_DIR) / "log4cxx.dll", place / "log4cxx.dll");
    } else if (log4cxx == Log4cxx::Split) {
      // log4cxx beside a DLL of its own, as a build with its APR DLLs.
      const fs::path split = fs::path(RZ_DOUBLES_DIR) / "split";
      fs::copy_file(split / "log4cxx.dll", place / "log4cxx.dll");
      fs::copy_file(split / "rzlog4cxxpart.dll", place / "rzlog4cxxpart.dll");
    } else if (log4cxx == Log4cxx::OtherDll) {
      fs::copy_file(fs::path(RZ_DOUBLES_DIR) / "other.dll", place / "log4cxx.dll");
    } else {
      std::ofstream(place / "log4cxx.dll") << "this is not a DLL\n";
    }
  }

  // A configuration that writes every record of INFO and above to `log` as
  // "category|LEVEL|message" lines (or as `pattern` says), the default file
  // below the library's folder unless `name` says otherwise (a path relative
  // to the folder). `extra` lines follow (a key given again wins).
  std::string WriteConfiguration(const std::string& log = "log.txt",
                                 const std::string& name = "log4cxx/default.logcfg",
                                 const std::string& pattern = "%c|%p|%m%n",
                                 const std::string& extra = "") const {
    const fs::path file = mRoot / fs::u8path(name);
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "log4j.rootLogger=INFO, F\n"
                           "log4j.appender.F=org.apache.log4j.FileAppender\n"
                           "log4j.appender.F.File="
                        << At(log)
                        << "\n"
                           "log4j.appender.F.layout=org.apache.log4j.PatternLayout\n"
                           "log4j.appender.F.layout.ConversionPattern="
                        << pattern << "\n"
                        << extra;
    return At(name);
  }
  // A path inside the folder, as UTF-8 with backslashes.
  std::string At(const std::string& name) const {
    return (mRoot / fs::u8path(name)).make_preferred().u8string();
  }
  std::string Log() const {
    return At("log.txt");
  }
  std::string Read(const std::string& path) const {
    std::ifstream in(fs::u8path(path), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }

  rztest::ChildResult Run(const char* command,
                          const std::map<std::string, std::string>& environment = {},
                          const char* program = "logger_scenario.exe",
                          const std::string& argument = "") const {
    rztest::ChildProcess child((mRoot / program).u8string());
    child.Arg(command).Unset("QV_LOG_CONFIG");
    if (!argument.empty()) child.Arg(argument);
    if (std::string(program) == "unload_scenario.exe") child.Arg(At("unload_probe.dll"));
    for (const auto& [name, value] : environment) child.Env(name, value);
    // A watchdog, not a measurement: a child that hangs is ended (exit 137).
    if (!child.Start()) return {};
    child.EndsWithin(60000);
    rztest::ChildResult result = child.Wait();
    WithoutCarriageReturns(result.out);
    WithoutCarriageReturns(result.err);
    return result;
  }

 private:
  rztest::TempDir mDir;
  fs::path mRoot;
};

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

struct FailedStartCase {
  const char* name;
  Log4cxx log4cxx;
  Binding binding;
  // What the start writes to standard output, without a line end.
  const char* out;
};

// Each failed start leaves logging off with its message (none when log4cxx
// is simply absent); a record still reaches the sinks through LogResult,
// and none through Log.
TEST(LoggerStartWindows, FailedStartsSayWhyAndLeaveOnlyTheSinks) {
  const FailedStartCase cases[] = {
      {"log4cxx absent", Log4cxx::Absent, Binding::Built, ""},
      {"a file that is no DLL", Log4cxx::NotALibrary, Binding::Built,
       "LoadLibrary failure on log4cxx.dll"},
      {"binding absent", Log4cxx::Built, Binding::Absent,
       "__HrLoadAllImportsForDll on log4cxx.dll failure"},
      // It loads, but the binding's import finds nothing in it.
      {"a DLL that is not log4cxx", Log4cxx::OtherDll, Binding::Built,
       "__HrLoadAllImportsForDll on log4cxx.dll failure"},
  };
  for (const FailedStartCase& c : cases) {
    const ScenarioFolder folder(c.log4cxx, c.binding);
    folder.WriteConfiguration();
    const rztest::ChildResult result = folder.Run("sinks");
    ASSERT_EQ(result.exitCode, 0) << c.name << "\n" << result.err;
    EXPECT_EQ(result.out, c.out) << c.name;
    EXPECT_TRUE(Has(result.err, "scenario: count=0 enabled=0")) << c.name << "\n" << result.err;
    EXPECT_FALSE(Has(result.err, "message=logged")) << c.name << "\n" << result.err;
    EXPECT_TRUE(Has(result.err, "level=40000 message=failed")) << c.name << "\n" << result.err;
    EXPECT_FALSE(fs::exists(fs::u8path(folder.Log()))) << c.name;
  }
}

// The binding loads after log4cxx and binds to that copy: loggers bind, the
// system line and the records reach the sinks and log4cxx's file.
TEST(LoggerStartWindows, BindingBindsToTheLog4cxxAtTheFixedPlace) {
  const ScenarioFolder folder(Log4cxx::Built, Binding::Built);
  folder.WriteConfiguration();
  const rztest::ChildResult result = folder.Run("sinks");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(Has(result.err, "scenario: count=1 enabled=1")) << result.err;
  EXPECT_TRUE(Has(result.err, "record category=SystemInfo level=20000 message=Windows "))
      << result.err;
  EXPECT_TRUE(Has(result.err, " processors \n")) << result.err;
  EXPECT_TRUE(Has(result.err, "category=Scenario level=20000 message=logged")) << result.err;
  std::string log = folder.Read(folder.Log());
  WithoutCarriageReturns(log);
  EXPECT_TRUE(Has(log, "SystemInfo|INFO|Windows ")) << log;
  EXPECT_TRUE(Has(log, "Scenario|INFO|logged\n")) << log;
  EXPECT_TRUE(Has(log, "Scenario|ERROR|failed\n")) << log;
}

// QV_LOG_CONFIG names the file that is used; a name of a missing file falls
// back to the default file below the library's folder.
TEST(LoggerStartWindows, ConfigurationFromQvLogConfigOrTheDefaultFile) {
  const ScenarioFolder folder(Log4cxx::Built, Binding::Built);
  folder.WriteConfiguration("default.txt");
  const std::string named = folder.WriteConfiguration("named.txt", "named.logcfg");
  struct Case {
    const char* name;
    std::string variable;
    const char* used;
    const char* unused;
  };
  const Case cases[] = {
      {"named file", named, "named.txt", "default.txt"},
      {"missing file", folder.At("missing.logcfg"), "default.txt", "named.txt"},
  };
  for (const Case& c : cases) {
    const rztest::ChildResult result = folder.Run("sinks", {{"QV_LOG_CONFIG", c.variable}});
    ASSERT_EQ(result.exitCode, 0) << c.name << "\n" << result.err;
    EXPECT_TRUE(Has(folder.Read(folder.At(c.used)), "Scenario|INFO|logged")) << c.name;
    EXPECT_FALSE(fs::exists(fs::u8path(folder.At(c.unused)))) << c.name;
    fs::remove(fs::u8path(folder.At(c.used)));
  }
}

// UTF-8 text and category names reach the file byte for byte.
TEST(LoggerStartWindows, Utf8TextAndCategoryReachTheFileExactly) {
  const ScenarioFolder folder(Log4cxx::Built, Binding::Built);
  folder.WriteConfiguration();
  const rztest::ChildResult result = folder.Run("text");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(Has(result.err, "scenario: count=1 enabled=1")) << result.err;
  EXPECT_TRUE(Has(folder.Read(folder.Log()),
                  "Kamera.\xC3\x9C"
                  "bersicht.\xE6\x97\xA5|INFO|caf\xC3\xA9 \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC "
                  "\xF0\x9F\x93\xB7"))
      << folder.Read(folder.Log());
}

// log4cxx's DLLs beside it at the fixed place are found there, not beside
// the program.
TEST(LoggerStartWindows, Log4cxxWithItsOwnDllsBesideItLoads) {
  const ScenarioFolder folder(Log4cxx::Split, Binding::Double);
  folder.WriteConfiguration();
  const rztest::ChildResult result = folder.Run("sinks");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(Has(result.err, "scenario: count=1 enabled=1")) << result.err;
}

// The library's folder is a UTF-8 path: a folder name outside the ANSI code
// page still loads log4cxx and the binding, and the limit of the fixed path
// counts UTF-16 units as the wide calls do (90 CJK characters are 270 bytes
// of UTF-8 but 90 units).
TEST(LoggerStartWindows, FolderNameOutsideTheAnsiCodePageLoads) {
  std::string cjk;
  for (int i = 0; i < 90; ++i) cjk += "\xE6\x97\xA5";
  for (const std::string& name : {std::string("Kamera-\xCE\xB1\xCE\xB2-\xE6\x97\xA5"), cjk}) {
    const ScenarioFolder folder(Log4cxx::Built, Binding::Built, name);
    folder.WriteConfiguration();
    const rztest::ChildResult result = folder.Run("sinks");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(Has(result.err, "scenario: count=1 enabled=1")) << name << "\n" << result.err;
  }
}

TEST(LoggerStartWindows, ReleaseAndSecondStartWriteTheSystemLineAgain) {
  const ScenarioFolder folder(Log4cxx::Built, Binding::Built);
  folder.WriteConfiguration();
  const rztest::ChildResult result = folder.Run("restart");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(Has(result.err, "scenario: between on=0 loaded=0")) << result.err;
  EXPECT_TRUE(Has(result.err, "scenario: count=1 enabled=1")) << result.err;
  const std::string log = folder.Read(folder.Log());
  const std::size_t first = log.find("SystemInfo|INFO|");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_NE(log.find("SystemInfo|INFO|", first + 1), std::string::npos) << log;
}

// The diagnosis wrote into copies of the file (the double knows no
// diagnosis); the program's own start then writes the file itself, once.
TEST(LoggerStartWindows, DiagnosisFirstLeavesTheProgramLoggingAsConfigured) {
  if (!kRealLog4cxx) GTEST_SKIP() << "the build has no log4cxx.dll of its own";
  const ScenarioFolder folder(Log4cxx::Built, Binding::Built);
  folder.WriteConfiguration();
  const rztest::ChildResult result = folder.Run("diagnose-then-log");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(Has(result.err, "scenario: diagnosed healthy=1")) << result.err;
  const std::string log = folder.Read(folder.Log());
  const std::size_t first = log.find("SystemInfo|INFO|");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("SystemInfo|INFO|", first + 1), std::string::npos) << log;
  EXPECT_TRUE(Has(log, "Scenario|INFO|after diagnosis")) << log;
}

// log4cxx's refusal of a record goes to standard output; the sinks still
// receive it. (The double refuses on demand; the real log4cxx only on a
// failing appender.)
TEST(LoggerStartWindows, RefusedRecordPrintsTheTextAndReachesTheSinks) {
  const ScenarioFolder folder(Log4cxx::Double, Binding::Double);
  folder.WriteConfiguration();
  const rztest::ChildResult result = folder.Run("refuse");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "the log4cxx double refused the record");
  EXPECT_TRUE(Has(result.err, "category=Scenario level=40000 message=refuse me")) << result.err;
}

// The installer log lies below the roaming application-data folder: the
// prefix's own, which every run shares, so the record is unique to the run.
TEST(LoggerStartWindows, InstallerConfigurationWritesBelowApplicationData) {
  const ScenarioFolder folder(Log4cxx::Built, Binding::Built);
  const std::string text = "installer record " + folder.At("");
  const rztest::ChildResult result = folder.Run("installer", {}, "logger_scenario.exe", text);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string marker = "scenario: file=";
  const std::size_t at = result.err.find(marker);
  ASSERT_NE(at, std::string::npos) << result.err;
  const std::string file =
      result.err.substr(at + marker.size(), result.err.find('\n', at) - at - marker.size());
  EXPECT_TRUE(Has(file, "\\AppData\\Roaming\\Vexlo\\KmInstallerLib.log")) << file;
  // The line that holds the record: "%r %p %t %c - %m%n" with the real
  // log4cxx (%t the thread's id), "Installer|INFO|..." with the double.
  const std::string log = folder.Read(file);
  const std::size_t at_text = log.find(text);
  ASSERT_NE(at_text, std::string::npos) << log;
  const std::size_t begin = log.rfind('\n', at_text) + 1;
  const std::string line = log.substr(begin, at_text + text.size() - begin);
  if (kRealLog4cxx) {
    EXPECT_TRUE(Has(line, " INFO 0x")) << line;
    EXPECT_TRUE(Has(line, " Installer - " + text)) << line;
  } else {
    EXPECT_EQ(line, "Installer|INFO|" + text) << line;
  }
}

// A plug-in DLL whose initialiser constructs a Logger (under the loader's
// lock) while another thread constructs the first Logger: both bind, and
// neither waits for the other for ever.
TEST(LoggerStartWindows, PluginLoggerDuringTheFirstStartDoesNotDeadlock) {
  const ScenarioFolder folder(Log4cxx::Built, Binding::Built);
  folder.WriteConfiguration();
  const rztest::ChildResult result = folder.Run("plugin");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(Has(result.err, "scenario: plugin loaded=1 bound=1 first bound=1")) << result.err;
}

// The plug-in's initialiser constructs its Logger, under the loader's lock,
// while the first Logger's start holds the logger's mutex: the start (which
// configures log4cxx and writes the system line) must not need that lock.
TEST(LoggerStartWindows, PluginLoggerWhileTheStartHoldsTheMutexDoesNotDeadlock) {
  const ScenarioFolder folder(Log4cxx::Built, Binding::Built);
  folder.WriteConfiguration("log.txt", "log4cxx/default.logcfg", "%d %t %T %c %m%n");
  const rztest::ChildResult result = folder.Run("plugin-in-start");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(Has(result.err, "scenario: plugin loaded=1 bound=1 first bound=1")) << result.err;
}

// Configurations under which log4cxx runs threads of its own.
struct ThreadedAppenderCase {
  const char* name;
  const char* extra;
};
const ThreadedAppenderCase kThreadedAppenders[] = {
    {"a file appender that flushes each second",
     "log4j.appender.F.BufferedIO=true\nlog4j.appender.F.BufferedSeconds=1\n"},
    {"an asynchronous appender",
     "log4j.rootLogger=INFO, F, A\nlog4j.appender.A=org.apache.log4j.AsyncAppender\n"},
};

// The process ends while log4cxx's thread waits: it ends, and the buffered
// record reaches the file.
TEST(LoggerStartWindows, ProcessEndsWhileLog4cxxThreadsWait) {
  if (!kRealLog4cxx) GTEST_SKIP() << "the test double runs no threads";
  for (const ThreadedAppenderCase& c : kThreadedAppenders) {
    const ScenarioFolder folder(Log4cxx::Built, Binding::Built);
    folder.WriteConfiguration("log.txt", "log4cxx/default.logcfg", "%c|%p|%m%n", c.extra);
    const rztest::ChildResult result = folder.Run("linger");
    EXPECT_EQ(result.exitCode, 0) << c.name << "\n" << result.err;
    EXPECT_TRUE(Has(result.err, "scenario: ending")) << c.name << "\n" << result.err;
    EXPECT_TRUE(Has(folder.Read(folder.Log()), "Scenario|INFO|lingering")) << c.name;
  }
}

// UnloadImports stops log4cxx's threads before it unloads log4cxx (whose
// unloading holds the loader's lock, which an ending thread needs), and the
// next Logger starts again.
TEST(LoggerStartWindows, ReleaseWhileLog4cxxRunsThreadsAndStartAgain) {
  if (!kRealLog4cxx) GTEST_SKIP() << "the test double runs no threads";
  for (const ThreadedAppenderCase& c : kThreadedAppenders) {
    const ScenarioFolder folder(Log4cxx::Built, Binding::Built);
    folder.WriteConfiguration("log.txt", "log4cxx/default.logcfg", "%c|%p|%m%n", c.extra);
    const rztest::ChildResult result = folder.Run("restart");
    ASSERT_EQ(result.exitCode, 0) << c.name << "\n" << result.err;
    EXPECT_TRUE(Has(result.err, "scenario: between on=0 loaded=0")) << c.name << "\n" << result.err;
    EXPECT_TRUE(Has(result.err, "scenario: count=1 enabled=1")) << c.name << "\n" << result.err;
    const std::string log = folder.Read(folder.Log());
    const std::size_t first = log.find("SystemInfo|INFO|");
    ASSERT_NE(first, std::string::npos) << c.name << "\n" << log;
    EXPECT_NE(log.find("SystemInfo|INFO|", first + 1), std::string::npos) << c.name << "\n" << log;
  }
}

// An SDK DLL logs from a static destructor after log4cxx was detached at
// exit: the record reaches its sink through LogResult, and log4cxx is not
// called any more.
TEST(LoggerStartWindows, LoggingFromAnSdkDllAtExitReachesOnlyTheSinks) {
  const ScenarioFolder folder(Log4cxx::Built, Binding::Built);
  folder.WriteConfiguration();
  const rztest::ChildResult result = folder.Run("exit-dll");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(Has(result.err, "scenario: count=1 enabled=1")) << result.err;
  EXPECT_TRUE(Has(result.err, "sdk: destructor logged, sink received 1\n")) << result.err;
  const std::string log = folder.Read(folder.Log());
  EXPECT_TRUE(Has(log, "Scenario|INFO|before exit")) << log;
  EXPECT_FALSE(Has(log, "from a static destructor")) << log;
}

// At process exit the detach leaves the logger's mutex alone, abandoned by
// the thread that ExitProcess ended: nothing is recovered, logged or handed
// to a sink under the loader's lock.
TEST(LoggerStartWindows, ExitWithTheLoggerMutexHeldTouchesNothing) {
  const ScenarioFolder folder(Log4cxx::Built, Binding::Built);
  folder.WriteConfiguration();
  const rztest::ChildResult result = folder.Run("exit-held");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(Has(result.err, "scenario: exiting\n")) << result.err;
  const std::string afterExit = result.err.substr(result.err.find("scenario: exiting"));
  EXPECT_FALSE(Has(afterExit, "sink: ")) << result.err;
  EXPECT_FALSE(Has(folder.Read(folder.Log()), "Recovering dead mutex"));
}

// Freeing the library releases log4cxx; while another thread holds the
// logger's mutex the unload does not wait for it and leaves log4cxx loaded.
TEST(LoggerStartWindows, UnloadReleasesLog4cxxWithoutWaitingForTheMutex) {
  const ScenarioFolder folder(Log4cxx::Built, Binding::Built);
  folder.WriteConfiguration();
  struct Case {
    const char* command;
    const char* outcome;
  };
  for (const Case& c : {Case{"unload", "scenario: unloaded library=0 log4cxx=0"},
                        Case{"unload-held", "scenario: unloaded library=0 log4cxx=1"}}) {
    const rztest::ChildResult result = folder.Run(c.command, {}, "unload_scenario.exe");
    EXPECT_EQ(result.exitCode, 0) << c.command << "\n" << result.err;
    EXPECT_TRUE(Has(result.err, "scenario: bound=1")) << c.command << "\n" << result.err;
    EXPECT_TRUE(Has(result.err, c.outcome)) << c.command << "\n" << result.err;
    // Where log4cxx stays, so does the binding: its end at exit must not
    // call into the library, which is gone.
    EXPECT_FALSE(Has(result.err, "scenario: fault")) << c.command << "\n" << result.err;
  }
}

// log4cxx names a record's thread as Windows does: %t is the thread's id
// (the one Thread reports), %T the name Thread gave it.
TEST(LoggerStartWindows, RecordsNameTheThreadAsWindowsDoes) {
  if (!kRealLog4cxx) GTEST_SKIP() << "the test double has no pattern layout";
  const ScenarioFolder folder(Log4cxx::Built, Binding::Built);
  folder.WriteConfiguration("log.txt", "log4cxx/default.logcfg", "%T|%t|%m%n");
  const rztest::ChildResult result = folder.Run("thread");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string marker = "scenario: worker id=";
  const std::size_t at = result.err.find(marker);
  ASSERT_NE(at, std::string::npos) << result.err;
  const unsigned long id = std::stoul(result.err.substr(at + marker.size()));
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%08lx", id);
  const std::string log = folder.Read(folder.Log());
  EXPECT_TRUE(Has(log, "Kamera-Worker|" + std::string(hex) + "|from the worker")) << hex << "\n"
                                                                                  << log;
}

}  // namespace
