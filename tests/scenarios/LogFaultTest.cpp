// Faults met while logging, each in a fresh process: the process goes on,
// the sinks keep their records, and standard error (the debugger output)
// says what happened.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "ScenarioFolder.h"

namespace {

using rztest::ChildResult;
using rztest::CountOf;
using rztest::RollingFileAppenderEnvironment;
using rztest::ScenarioFolder;

std::string FileConfiguration(const std::string& file) {
  return "log4j.rootLogger=INFO, F\n"
         "log4j.appender.F=org.apache.log4j.FileAppender\n"
         "log4j.appender.F.File=" +
         file +
         "\n"
         "log4j.appender.F.layout=org.apache.log4j.PatternLayout\n"
         "log4j.appender.F.layout.ConversionPattern=%c|%p|%m%n\n";
}

class LogFault : public ::testing::Test {
 protected:
  // Runs the scenario with a configuration file of `content`.
  ChildResult Run(const std::vector<std::string>& args, const std::string& content,
                  const std::map<std::string, std::string>& env = {}) {
    folder.WriteFile("fault.logcfg", content);
    std::map<std::string, std::string> all = env;
    all["QV_LOG_CONFIG"] = folder.At("fault.logcfg");
    return folder.Run(args, all, "log_fault_scenario");
  }

  static void ExpectEndedWell(const ChildResult& run) {
    EXPECT_EQ(run.signal, 0) << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
  }

  ScenarioFolder folder;
};

// log4cxx writes on into the file it has open, past its size, and cannot
// roll it over; nothing is lost, and the next start says why.
TEST_F(LogFault, FolderMadeReadOnlyKeepsTheRecordsAndSaysWhy) {
  const std::string logs = folder.At("logs");
  std::filesystem::create_directories(logs);
  const std::string config =
      "log4j.rootLogger=INFO, R\n"
      "log4j.appender.R=org.apache.log4j.RollingFileAppender\n"
      "log4j.appender.R.File=" +
      logs +
      "/out.log\n"
      "log4j.appender.R.MaxFileSize=10KB\n"
      "log4j.appender.R.MaxBackupIndex=2\n"
      "log4j.appender.R.layout=org.apache.log4j.PatternLayout\n"
      "log4j.appender.R.layout.ConversionPattern=%c|%p|%m%n\n";
  const ChildResult run =
      Run({"readonly-folder", logs, "200"}, config, RollingFileAppenderEnvironment());
  ExpectEndedWell(run);
  EXPECT_NE(run.err.find("scenario: sink=601\n"), std::string::npos) << run.err;
  EXPECT_EQ(CountOf(run.err, "log4cxx appender R: the folder of " + logs +
                                 "/out.log cannot be written to; the file is neither created nor "
                                 "rolled over.\n"),
            1u)
      << run.err;
  const std::string log = folder.ReadFile("logs/out.log");
  for (const char* record : {"read-only 0 ", "read-only 199 ", "restarted 0 ", "restarted 199 "}) {
    EXPECT_NE(log.find(record), std::string::npos) << record;
  }
  EXPECT_NE(log.find("Scenario|ERROR|last record\n"), std::string::npos);
}

// A file-size limit stands for a full disk: log4cxx refuses each record
// while it lasts, the debugger output says so once, and once more when
// records are written again.
TEST_F(LogFault, FullDiskIsSaidOnceAndTheRecordsComeBackWithTheRoom) {
  const ChildResult run =
      Run({"disk-full", "20000", "300"}, FileConfiguration(folder.At("full.log")));
  ExpectEndedWell(run);
  EXPECT_NE(run.err.find("scenario: sink=601\n"), std::string::npos) << run.err;
  EXPECT_EQ(CountOf(run.err, "log4cxx could not write a record: "), 1u) << run.err;
  EXPECT_NE(run.err.find("(File too large); the sinks still receive the records.\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(CountOf(run.err, "log4cxx writes records again, after "), 1u) << run.err;
  const std::string log = folder.ReadFile("full.log");
  EXPECT_NE(log.find("Scenario|INFO|full 0 "), std::string::npos);
  EXPECT_EQ(CountOf(log, "Scenario|INFO|room "), 300u);
  EXPECT_NE(log.find("Scenario|ERROR|last record\n"), std::string::npos);
}

// After a release, log4cxx goes from its place: logging is off from then
// on, said once, and failures still reach the sinks.
TEST_F(LogFault, Log4cxxRemovedAfterItsReleaseIsSaidOnce) {
  const ChildResult run = Run({"log4cxx-removed", "5"}, FileConfiguration(folder.At("out.log")));
  ExpectEndedWell(run);
  EXPECT_EQ(CountOf(run.err, "log4cxx is gone from " + folder.At("log4cxx/x64/Release/") +
                                 "liblog4cxx.so, where this process loaded it before; logging is "
                                 "off.\n"),
            1u)
      << run.err;
  EXPECT_NE(run.err.find("scenario: enabled=0\n"), std::string::npos) << run.err;
  // The 5 records before, then only the 5 failures: an inert logger's
  // records reach no sink.
  EXPECT_NE(run.err.find("scenario: sink=10\n"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

// Another thread rewrites the configuration and cuts it short while every
// start reads it: each start reads it whole, again when needed.
TEST_F(LogFault, ConfigurationCutShortWhileReadIsReadAgain) {
  std::string config = FileConfiguration(folder.At("out.log"));
  for (int i = 0; i < 3000; ++i) config += "# padding that makes the file long enough to cut\n";
  config += "log4j.logger.Scenario=INFO\n";
  const ChildResult run = Run({"config-cut", folder.At("fault.logcfg"), "20"}, config);
  ExpectEndedWell(run);
  EXPECT_NE(run.err.find("scenario: on=20\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("scenario: sink=20\n"), std::string::npos) << run.err;
  // How often the cut meets a reading is up to the scheduler; each one that
  // does is said.
  for (const std::string& line : rztest::LinesOf(run.err)) {
    if (line.rfind("log configuration ", 0) != 0) continue;
    EXPECT_NE(line.find(" changed while it was read ("), std::string::npos) << line;
  }
}

// A sink that throws costs only its own copy: the sinks before and after it
// receive every record, and the caller never sees the exception.
TEST_F(LogFault, ThrowingSinkLeavesTheOtherSinksTheirRecords) {
  const ChildResult run = Run({"throwing-sink", "5"}, FileConfiguration(folder.At("out.log")));
  ExpectEndedWell(run);
  EXPECT_NE(run.err.find("scenario: first=6 last=6\n"), std::string::npos) << run.err;
  EXPECT_EQ(CountOf(run.err,
                    "A LogSink threw from Write on a record of \"Scenario\": sink "
                    "broke; the other sinks received it.\n"),
            6u)
      << run.err;
  EXPECT_EQ(CountOf(folder.ReadFile("out.log"), "Scenario|"), 6u);
}

}  // namespace
