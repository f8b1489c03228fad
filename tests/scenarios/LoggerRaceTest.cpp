// Many threads on the logger from the first construction of a fresh process
// on; clean under ThreadSanitizer.
#include <gtest/gtest.h>

#include <string>

#include "ScenarioFolder.h"

namespace {

using rztest::ScenarioFolder;

// Runs 16 threads of 200 rounds each. A worker that gets a wrong result code back aborts, which
// shows here as a signal.
void ExpectCleanRace(const ScenarioFolder& folder, const std::map<std::string, std::string>& env) {
  const rztest::ChildResult run = folder.Run({"race", "16", "200"}, env);
  ASSERT_EQ(run.signal, 0) << run.err;
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The count is reported after the joins, when the workers' loggers are destroyed, so an
  // unbalanced copy or assignment would leave it off zero.
  EXPECT_NE(run.err.find("scenario: count=0"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("ThreadSanitizer"), std::string::npos) << run.err;
}

TEST(LoggerRace, ThreadsStartLogCopyAndAssignAtOnce) {
  ScenarioFolder folder;
  folder.WriteFile("race.logcfg",
                   "log4j.rootLogger=INFO, F\n"
                   "log4j.appender.F=org.apache.log4j.FileAppender\n"
                   "log4j.appender.F.File=" +
                       folder.At("race.log") +
                       "\n"
                       "log4j.appender.F.layout=org.apache.log4j.PatternLayout\n"
                       "log4j.appender.F.layout.ConversionPattern=%c|%p|%m%n\n");
  ExpectCleanRace(folder, {{"QV_LOG_CONFIG", folder.At("race.logcfg")}});
  const std::string log = folder.ReadFile("race.log");
  EXPECT_EQ(rztest::CountOf(log, "SystemInfo|INFO|"), 1u);
  // One INFO record per thread and round, 16 * 200 = 3200; matching from the first bar on leaves
  // the category out, since workers use several.
  EXPECT_EQ(rztest::CountOf(log, "|INFO|thread "), 16u * 200u);
  EXPECT_EQ(rztest::CountOf(log, "|ERROR|thread "), 16u * 200u);
}

// With no configuration named, only the count and the returned codes are checked, not records.
TEST(LoggerRace, ThreadsRaceWhileLoggingIsOff) {
  ScenarioFolder folder;
  ExpectCleanRace(folder, {});
}

}  // namespace
