// The Logger object in a process where logging is on.
#include <ReZididAzi/LogStatus.h>
#include <ReZididAzi/Logger.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoggingOnEnvironment.h"
#include "RecordingSink.h"

namespace ReZididAzi {
namespace {

using rztest::LoggingOnEnvironment;

// The constant exists for its initializer, which registers the environment before main runs the
// tests. GoogleTest deletes the object.
const ::testing::Environment* const kLoggingOn =
    ::testing::AddGlobalTestEnvironment(new LoggingOnEnvironment);

TEST(Logger, FirstLoggerBindsWithTheFileConfiguration) {
  const Logger logger("LoggerTest", CONFIG_FROM_FILE);
  EXPECT_TRUE(logger.IsPriorityEnabled(PRIORITY_INFO));
  EXPECT_TRUE(logger.IsPriorityEnabled(PRIORITY_ERROR));
  // Read after the logger is made, as the status describes what binding it brought about.
  const LogStatus status = GetLogStatus();
  EXPECT_TRUE(status.loggingOn);
  EXPECT_EQ(status.configSource, "QV_LOG_CONFIG");
  EXPECT_EQ(status.propertyCount, 6u);
  // 12 is the length of " processors " with both spaces. A shorter line would make the subtraction
  // wrap around, and substr would throw std::out_of_range.
  EXPECT_EQ(status.systemLine.substr(status.systemLine.size() - 12), " processors ");
}

TEST(Logger, LogWritesTheFormattedMessageOnItsCategory) {
  const Logger logger("LoggerTest.Log", CONFIG_FROM_FILE);
  logger.Log(PRIORITY_WARN, "file.cpp", 7, "Test::Log", "%s=%d, %.2f%%", "answer", 42, 99.5);
  // The whole list is compared, so the record has to be there exactly once. The format gives 99.50
  // for 99.5, and "%%" becomes a single percent sign.
  EXPECT_EQ(LoggingOnEnvironment::Messages("LoggerTest.Log", "WARN"),
            std::vector<std::string>{"answer=42, 99.50%"});
}

// A record below its category's level is dropped early only when no sink
// would receive it: sinks see every record.
TEST(Logger, RecordBelowTheLevelStillReachesTheSinks) {
  const Logger logger("LoggerTest.Quiet", CONFIG_FROM_FILE);
  ASSERT_FALSE(logger.IsPriorityEnabled(PRIORITY_INFO));
  // This test has no sink yet, and the level is below the category's, so the record may be dropped
  // early.
  logger.Log(PRIORITY_INFO, "file.cpp", 8, "Test::Quiet", "no sink %d", 1);
  {
    // Registered for this scope only. The same level that was dropped above now reaches the sink.
    const rztest::RecordingSink sink;
    logger.Log(PRIORITY_INFO, "file.cpp", 9, "Test::Quiet", "below %s", "the level");
    const std::vector<rztest::LogRecord> records = sink.WithMessage("below the level");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, PRIORITY_INFO);
    EXPECT_EQ(records[0].category, "LoggerTest.Quiet");
  }
  logger.Log(PRIORITY_WARN, "file.cpp", 10, "Test::Quiet", "at the level");
  // Being received by a sink does not lift a record over its category's level: the log itself
  // holds no INFO record, only the WARN one.
  EXPECT_TRUE(LoggingOnEnvironment::Messages("LoggerTest.Quiet", "INFO").empty());
  EXPECT_EQ(LoggingOnEnvironment::Messages("LoggerTest.Quiet", "WARN"),
            std::vector<std::string>{"at the level"});
}

// Each message is formatted as "%s" from the argument.
struct LogResultCase {
  const char* name;
  unsigned int code;
  // Passed as the argument of "%s" and never as the format, so conversions inside it, such as "%d"
  // or "%n", have to come back as plain text.
  std::string argument;
};

// Lets GoogleTest print the case's name when a test fails.
void PrintTo(const LogResultCase& c, std::ostream* out) {
  *out << c.name;
}

class LoggerLogResult : public ::testing::TestWithParam<LogResultCase> {};

TEST_P(LoggerLogResult, ReturnsTheCodeAndTheMessageVerbatim) {
  const LogResultCase& c = GetParam();
  const Logger logger("LoggerTest.LogResult", CONFIG_FROM_FILE);
  const Result result =
      logger.LogResult(c.code, "file.cpp", 9, "Test::LogResult", "%s", c.argument.c_str());
  EXPECT_EQ(result.GetCode(), c.code);
  EXPECT_EQ(result.GetOSCode(), 0u);
  // Also holds for the case "Empty": an empty message gives an empty string, not null. The check
  // has to stop the test, since building a std::string from null is undefined.
  ASSERT_NE(result.GetDescription(), nullptr);
  EXPECT_EQ(std::string(result.GetDescription()), c.argument);
  const std::vector<std::string> written =
      LoggingOnEnvironment::Messages("LoggerTest.LogResult", "ERROR");
  ASSERT_FALSE(written.empty());
  // All cases log on one category, so earlier messages may be in the list too; the last one
  // belongs to this case. The ASSERT above guards back(), which is undefined on an empty vector.
  EXPECT_EQ(written.back(), c.argument);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoggerLogResult,
    ::testing::Values(LogResultCase{"Text", STATE_ERROR, "bad state"},
                      LogResultCase{"PercentSignKept", NOT_FOUND, "100% of %s %d %n"},
                      LogResultCase{"OnlyPercent", INVALID_ARGUMENT, "%"},
                      LogResultCase{"Empty", UNEXPECTED_ERROR, ""}),
    [](const ::testing::TestParamInfo<LogResultCase>& p) { return p.param.name; });

TEST(Logger, LogResultWithAnUnsignedConversion) {
  const Logger logger("LoggerTest.LogResult", CONFIG_FROM_FILE);
  const Result result =
      logger.LogResult(TIMEOUT, "file.cpp", 3, "Test::Wait", "Waited %u ms", 4000000000u);
  EXPECT_EQ(result.GetCode(), TIMEOUT);
  EXPECT_STREQ(result.GetCodeString(), "TIMEOUT");
  EXPECT_EQ(result.GetOSCode(), 0u);
  EXPECT_STREQ(result.GetDescription(), "Waited 4000000000 ms");
}

TEST(Logger, LogResultFormatsOnce) {
  const Logger logger("LoggerTest.LogResult", CONFIG_FROM_FILE);
  // One pass turns "%s: 50%%" into "load: 50%". If that text were used as a format again, its last
  // percent sign would start an incomplete conversion.
  const Result result = logger.LogResult(BUSY, "file.cpp", 4, "Test::Busy", "%s: 50%%", "load");
  EXPECT_EQ(result.GetCode(), BUSY);
  EXPECT_STREQ(result.GetDescription(), "load: 50%");
}

// The message may be formatted from another Result's description, as a
// failure passed on with more context is.
TEST(Logger, LogResultFromAnotherResultsDescription) {
  const Logger logger("LoggerTest.LogResult", CONFIG_FROM_FILE);
  Result result(TIMEOUT, "first");
  // The argument points into the description of the very Result that is assigned to. This works
  // because LogResult has formatted its message before the assignment replaces the old
  // description.
  result = logger.LogResult(STATE_ERROR, "file.cpp", 5, "Test::Pass", "%s: more",
                            result.GetDescription());
  EXPECT_EQ(result.GetCode(), STATE_ERROR);
  EXPECT_STREQ(result.GetDescription(), "first: more");
}

// Messages are cut at 1023 characters, in log4cxx and in the Result alike.
class LoggerCut : public ::testing::TestWithParam<size_t> {};

TEST_P(LoggerCut, MessagesHoldAtMost1023Characters) {
  const size_t length = GetParam();
  // The "$" marks the end of the text. At length 1023 it is the last character kept; at 1024 it is
  // the one cut off, which leaves 1023 times "m".
  const std::string text = std::string(length - 1, 'm') + "$";
  const std::string expected = text.substr(0, 1023);
  // A category for each length keeps the messages of the cases apart, so each list holds exactly
  // one entry.
  const std::string category = "LoggerTest.Cut" + std::to_string(length);
  const Logger logger(category.c_str(), CONFIG_FROM_FILE);
  logger.Log(PRIORITY_INFO, "file.cpp", 1, "Test::Cut", "%s", text.c_str());
  EXPECT_EQ(LoggingOnEnvironment::Messages(category, "INFO"), std::vector<std::string>{expected});
  const Result result = logger.LogResult(TIMEOUT, "file.cpp", 2, "Test::Cut", "%s", text.c_str());
  EXPECT_EQ(std::string(result.GetDescription()), expected);
  EXPECT_EQ(LoggingOnEnvironment::Messages(category, "ERROR"), std::vector<std::string>{expected});
}

// The shortest text, both sides of the limit, and a text far beyond it.
INSTANTIATE_TEST_SUITE_P(Lengths, LoggerCut, ::testing::Values(1, 1022, 1023, 1024, 1025, 100000));

TEST(Logger, CreateAndFreeRestoreTheCount) {
  const Logger keep("LoggerTest", CONFIG_FROM_FILE);
  // Taken while keep exists, so making and freeing the other loggers never brings the count down
  // to zero.
  const unsigned int before = Logger::sLoggerCount;
  Logger* made = Logger::Create("LoggerTest.Create", "ignored", 12345);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Logger::sLoggerCount, before + 1);
  made->Log(PRIORITY_INFO, "file.cpp", 5, "Test::Create", "made");
  Logger::Free(made);
  // Free takes the pointer by reference and sets it to null. The second call below shows that it
  // also accepts a null pointer.
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(Logger::sLoggerCount, before);
  Logger::Free(made);
  EXPECT_EQ(made, nullptr);

  Logger* plain = Logger::Create("LoggerTest.Create");
  plain->Log(PRIORITY_INFO, "file.cpp", 6, "Test::Create", "plain");
  Logger::Free(plain);
  // Both messages are still in the log, in order, although their loggers are gone.
  EXPECT_EQ(LoggingOnEnvironment::Messages("LoggerTest.Create", "INFO"),
            (std::vector<std::string>{"made", "plain"}));
}

TEST(Logger, CopiesAndAssignmentsKeepTheCountExact) {
  const unsigned int before = Logger::sLoggerCount;
  {
    Logger first("LoggerTest.First", CONFIG_FROM_FILE);
    EXPECT_EQ(Logger::sLoggerCount, before + 1);
    {
      Logger copy(first);
      EXPECT_EQ(Logger::sLoggerCount, before + 2);
      EXPECT_TRUE(copy.IsPriorityEnabled(PRIORITY_INFO));
      Logger second("LoggerTest.Second", CONFIG_FROM_FILE);
      EXPECT_EQ(Logger::sLoggerCount, before + 3);
      // Assignment changes what copy is bound to, not how many loggers exist, so the count stays
      // at before + 3.
      copy = second;
      EXPECT_EQ(Logger::sLoggerCount, before + 3);
      copy.Log(PRIORITY_INFO, "file.cpp", 1, "Test::Copy", "through the assigned copy");
      Logger& alias = copy;
      // Self-assignment must not give up the binding it is about to take over. The next record has
      // to arrive on "LoggerTest.Second", which copy was assigned just before.
      copy = alias;
      EXPECT_EQ(Logger::sLoggerCount, before + 3);
      copy.Log(PRIORITY_INFO, "file.cpp", 2, "Test::Copy", "after self-assignment");
    }
    // The inner scope has destroyed copy and second, taking the count from before + 3 to before +
    // 1.
    EXPECT_EQ(Logger::sLoggerCount, before + 1);
  }
  EXPECT_EQ(Logger::sLoggerCount, before);
  EXPECT_EQ(LoggingOnEnvironment::Messages("LoggerTest.Second", "INFO"),
            (std::vector<std::string>{"through the assigned copy", "after self-assignment"}));
}

TEST(Logger, UnloadImportsWhileBoundChangesNothing) {
  const Logger held("LoggerTest.Held", CONFIG_FROM_FILE);
  // As held still exists, the call leaves log4cxx loaded, and held goes on logging without being
  // bound anew.
  Logger::UnloadImports();
  EXPECT_TRUE(GetLogStatus().log4cxxLoaded);
  held.Log(PRIORITY_INFO, "file.cpp", 1, "Test::Held", "still here");
  EXPECT_EQ(LoggingOnEnvironment::Messages("LoggerTest.Held", "INFO"),
            std::vector<std::string>{"still here"});
}

}  // namespace
}  // namespace ReZididAzi
