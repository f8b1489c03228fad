// The logger's start on Windows in fresh processes, each run from a
// temporary folder that holds a copy of the library and, as the test asks,
// the binding test double beside it and the log4cxx test double (or a file
// that is no DLL) at the fixed place <folder>\log4cxx\x64\Release\log4cxx.dll.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ChildProcess.h"

namespace {

namespace fs = std::filesystem;

enum class Log4cxx { Double, Absent, NotALibrary, OtherDll };
enum class Binding { Double, Absent };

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
    if (binding == Binding::Double) {
      fs::copy_file(fs::path(RZ_DOUBLES_DIR) / "ReZididAziLog4cxx.dll",
                    mRoot / "ReZididAziLog4cxx.dll");
    }
    const fs::path place = mRoot / "log4cxx" / "x64" / "Release";
    if (log4cxx == Log4cxx::Absent) return;
    fs::create_directories(place);
    if (log4cxx == Log4cxx::Double) {
      fs::copy_file(fs::path(RZ_DOUBLES_DIR) / "log4cxx.dll", place / "log4cxx.dll");
    } else if (log4cxx == Log4cxx::OtherDll) {
      fs::copy_file(fs::path(RZ_DOUBLES_DIR) / "other.dll", place / "log4cxx.dll");
    } else {
      std::ofstream(place / "log4cxx.dll") << "this is not a DLL\n";
    }
  }

  // A configuration that writes every record of INFO and above to log.txt.
  void WriteConfiguration() const {
    std::ofstream(mRoot / "log4cxx" / "default.logcfg")
        << "log4j.rootLogger=INFO, F\n"
           "log4j.appender.F=org.apache.log4j.FileAppender\n"
           "log4j.appender.F.File="
        << Log() << "\n";
  }
  std::string Log() const {
    return (mRoot / "log.txt").string();
  }
  std::string Read(const std::string& path) const {
    std::ifstream in(fs::u8path(path), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }

  rztest::ChildResult Run(const char* command) const {
    rztest::ChildProcess child((mRoot / "logger_scenario.exe").u8string());
    child.Arg(command).Unset("QV_LOG_CONFIG");
    rztest::ChildResult result = child.Run();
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
      {"log4cxx absent", Log4cxx::Absent, Binding::Double, ""},
      {"a file that is no DLL", Log4cxx::NotALibrary, Binding::Double,
       "LoadLibrary failure on log4cxx.dll"},
      {"binding absent", Log4cxx::Double, Binding::Absent,
       "__HrLoadAllImportsForDll on log4cxx.dll failure"},
      // It loads, but the binding's import finds nothing in it.
      {"a DLL that is not log4cxx", Log4cxx::OtherDll, Binding::Double,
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
  }
}

// The binding loads after log4cxx and binds to that copy: loggers bind, the
// system line and the records reach the sinks and log4cxx.
TEST(LoggerStartWindows, BindingDoubleBindsToTheLog4cxxAtTheFixedPlace) {
  const ScenarioFolder folder(Log4cxx::Double, Binding::Double);
  folder.WriteConfiguration();
  const rztest::ChildResult result = folder.Run("sinks");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(Has(result.err, "scenario: count=1 enabled=1")) << result.err;
  EXPECT_TRUE(Has(result.err, "record category=SystemInfo level=20000 message=Windows "))
      << result.err;
  EXPECT_TRUE(Has(result.err, " processors \n")) << result.err;
  EXPECT_TRUE(Has(result.err, "category=Scenario level=20000 message=logged")) << result.err;
  const std::string log = folder.Read(folder.Log());
  EXPECT_TRUE(Has(log, "SystemInfo|INFO|Windows ")) << log;
  EXPECT_TRUE(Has(log, "Scenario|INFO|logged\n")) << log;
  EXPECT_TRUE(Has(log, "Scenario|ERROR|failed\n")) << log;
}

// The library's folder is a UTF-8 path: a folder name outside the ANSI code
// page still loads log4cxx and the binding.
TEST(LoggerStartWindows, FolderNameOutsideTheAnsiCodePageLoads) {
  const ScenarioFolder folder(Log4cxx::Double, Binding::Double,
                              "Kamera-\xCE\xB1\xCE\xB2-\xE6\x97\xA5");
  folder.WriteConfiguration();
  const rztest::ChildResult result = folder.Run("sinks");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(Has(result.err, "scenario: count=1 enabled=1")) << result.err;
}

TEST(LoggerStartWindows, ReleaseAndSecondStartWriteTheSystemLineAgain) {
  const ScenarioFolder folder(Log4cxx::Double, Binding::Double);
  folder.WriteConfiguration();
  const rztest::ChildResult result = folder.Run("restart");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(Has(result.err, "scenario: between on=0 loaded=0")) << result.err;
  const std::string log = folder.Read(folder.Log());
  const std::size_t first = log.find("SystemInfo|INFO|");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_NE(log.find("SystemInfo|INFO|", first + 1), std::string::npos) << log;
}

// log4cxx's refusal of a record goes to standard output; the sinks still
// receive it.
TEST(LoggerStartWindows, RefusedRecordPrintsTheTextAndReachesTheSinks) {
  const ScenarioFolder folder(Log4cxx::Double, Binding::Double);
  folder.WriteConfiguration();
  const rztest::ChildResult result = folder.Run("refuse");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "the log4cxx double refused the record");
  EXPECT_TRUE(Has(result.err, "category=Scenario level=40000 message=refuse me")) << result.err;
}

// The installer log lies below the roaming application-data folder.
TEST(LoggerStartWindows, InstallerConfigurationWritesBelowApplicationData) {
  const ScenarioFolder folder(Log4cxx::Double, Binding::Double);
  const rztest::ChildResult result = folder.Run("installer");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string marker = "scenario: file=";
  const std::size_t at = result.err.find(marker);
  ASSERT_NE(at, std::string::npos) << result.err;
  const std::string file =
      result.err.substr(at + marker.size(), result.err.find('\n', at) - at - marker.size());
  EXPECT_TRUE(Has(file, "\\Vexlo\\KmInstallerLib.log")) << file;
  EXPECT_TRUE(Has(folder.Read(file), "Installer|INFO|installer record\n")) << file;
}

}  // namespace
