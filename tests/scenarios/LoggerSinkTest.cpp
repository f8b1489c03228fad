// Records that a Logger hands to the registered sinks. This process runs
// with logging off, so every logger is inert.
#include <ReZididAzi/Logger.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "RecordingSink.h"
#include "ScenarioFolder.h"

namespace ReZididAzi {
namespace {

class LoggingOff : public ::testing::Environment {
 public:
  void SetUp() override {
    // Runs before the first test and so before any Logger in these tests is built; a value
    // inherited from the shell would otherwise still be set when they start.
    unsetenv("QV_LOG_CONFIG");
  }
};

// The initialiser is what matters: it registers the environment before main runs the tests.
// GoogleTest owns the object and deletes it, so nothing here may.
const ::testing::Environment* const kLoggingOff =
    ::testing::AddGlobalTestEnvironment(new LoggingOff);

TEST(LoggerSink, InertLogReachesNoSink) {
  rztest::RecordingSink sink;
  const Logger logger("SinkTest", CONFIG_FROM_FILE);
  // Pins the precondition at ERROR, the level logged next, so the empty sink below is the result
  // of an inert logger.
  ASSERT_FALSE(logger.IsPriorityEnabled(PRIORITY_ERROR));
  logger.Log(PRIORITY_ERROR, "file.cpp", 12, "SinkTest::Log", "not %s", "dispatched");
  EXPECT_TRUE(sink.Records().empty());
}

// LogResult takes no level: the record arrives as ERROR, and the code passed in comes back in the
// Result. Two sinks show that delivery does not stop at the first.
TEST(LoggerSink, InertLogResultReachesEverySinkAtError) {
  rztest::RecordingSink first;
  rztest::RecordingSink second;
  const Logger logger("SinkTest", CONFIG_FROM_FILE);
  const Result result =
      logger.LogResult(TIMEOUT, "file.cpp", 34, "SinkTest::Fail", "waited %u ms", 50u);
  EXPECT_EQ(result.GetCode(), TIMEOUT);
  for (const rztest::RecordingSink* sink : {&first, &second}) {
    const std::vector<rztest::LogRecord> records = sink->Records();
    // Exactly one record per sink, so a duplicate fails too; the assertion also guards the
    // indexing below.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, PRIORITY_ERROR);
    EXPECT_EQ(records[0].file, "file.cpp");
    EXPECT_EQ(records[0].line, 34u);
    EXPECT_EQ(records[0].function, "SinkTest::Fail");
    EXPECT_EQ(records[0].category, "SinkTest");
    EXPECT_EQ(records[0].message, "waited 50 ms");
  }
}

TEST(LoggerSink, SystemLineReachesTheSinks) {
  rztest::ScenarioFolder folder;
  folder.WriteFile("sink.logcfg",
                   "log4j.rootLogger=INFO, F\n"
                   "log4j.appender.F=org.apache.log4j.FileAppender\n"
                   "log4j.appender.F.File=" +
                       folder.At("sink.log") +
                       "\nlog4j.appender.F.layout=org.apache.log4j.PatternLayout\n");
  // A child process starts with logging configured, which this process has switched off. The
  // checks read the records its sink prints to standard error, not sink.log.
  const rztest::ChildResult run =
      folder.Run({"sink-system-line"}, {{"QV_LOG_CONFIG", folder.At("sink.logcfg")}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(rztest::CountOf(run.err,
                            "scenario: record category=SystemInfo level=20000 "
                            "function=ReZididAzi::Logger::Logger message="),
            1u)
      << run.err;
  EXPECT_NE(run.err.find("processors \n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("scenario: record category=Scenario level=20000 "
                         "function=Scenario::SinkSystemLine message=after start\n"),
            std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace ReZididAzi
