// The records a Thread writes on its own logger, as a LogSink sees them, with
// logging on at INFO.
#include <ReZididAzi/Logger.h>
#include <ReZididAzi/Thread.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "LoggingOnEnvironment.h"
#include "RecordingSink.h"
#include "ThreadBody.h"

namespace {

using ReZididAzi::Result;
using ReZididAzi::Thread;
using rztest::LogRecord;
using rztest::RecordingSink;
using rztest::ThreadBody;

// Registered during static initialisation, so it is in place before the tests run. GoogleTest owns
// the environment and deletes it; the variable exists only to make the call happen.
testing::Environment* const gLoggingOn =
    testing::AddGlobalTestEnvironment(new rztest::LoggingOnEnvironment);

// This is the priority that the expected messages spell as 3.
constexpr unsigned int kNormal = Thread::InternalPriorityNormal;

struct Expected {
  ReZididAzi::PriorityLevel level;
  std::string function;
  std::string message;
};

// Keeps the records of the two thread sources in the order they were written. Category and line
// are checked here, since they are not part of Expected; the line must only be above zero, so that
// edits to those sources don't break the tests.
std::vector<Expected> Seen(const RecordingSink& sink) {
  std::vector<Expected> seen;
  for (const LogRecord& record : sink.Records()) {
    // The first logger's start writes records of its own.
    const std::string file = std::filesystem::path(record.file).filename().string();
    if (file != "Thread.cpp" && file != "ThreadData.cpp") continue;
    seen.push_back({record.level, record.function, record.message});
    EXPECT_EQ(record.category, "ReZididAzi");
    EXPECT_GT(record.line, 0u);
  }
  return seen;
}

void ExpectRecords(const RecordingSink& sink, const std::vector<Expected>& expected) {
  const std::vector<Expected> seen = Seen(sink);
  // The sizes must match before the loop indexes both lists. This also makes an extra or missing
  // record a failure, not just a wrong one.
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].level, expected[i].level) << i;
    EXPECT_EQ(seen[i].function, expected[i].function) << i;
    EXPECT_EQ(seen[i].message, expected[i].message) << i;
  }
}

const ReZididAzi::PriorityLevel kInfo = ReZididAzi::PRIORITY_INFO;
const ReZididAzi::PriorityLevel kError = ReZididAzi::PRIORITY_ERROR;

// The thread lives in an inner block, so it has ended and been destroyed before the records are
// compared. Its body returns TIMEOUT to get the exit record; a body that returns OK, as in the
// next test, leaves none.
TEST(ThreadRecords, ARunOfANamedThread) {
  RecordingSink sink;
  {
    ThreadBody thread("camera", kNormal, true,
                      [](ThreadBody&) { return Result(ReZididAzi::TIMEOUT); });
    ASSERT_TRUE(thread.StartThread().IsOK());
    ASSERT_TRUE(thread.WaitUntilSignaled().IsOK());
    // The run is already over, so stopping reports THREAD_ERROR, yet the "Stop Thread" record is
    // still written at INFO.
    EXPECT_EQ(thread.StopThread().GetCode(), ReZididAzi::THREAD_ERROR);
  }
  ExpectRecords(
      sink, {{kInfo, "ReZididAzi::Thread::Thread", "Created thread camera with priority 3"},
             {kInfo, "ReZididAzi::Thread::StartThread", "Start Thread"},
             {kInfo, "ReZididAzi::ThreadData::SetPriorityInternal",
              "Set the priority of the thread camera to 3"},
             {kInfo, "ReZididAzi::Thread::ThreadFunction",
              "The function thread exit with error code = " + std::to_string(ReZididAzi::TIMEOUT)},
             {kInfo, "ReZididAzi::Thread::StopThread", "Stop Thread"}});
}

TEST(ThreadRecords, UnnamedThreadNamesItsIdInThePriorityChange) {
  RecordingSink sink;
  // Declared outside the block because the expected text needs it after the thread is gone. The
  // body writes it on the new thread, and the wait below ends before it is read.
  unsigned long id = 0;
  {
    ThreadBody thread(nullptr, kNormal, true, [&](ThreadBody&) {
      id = Thread::GetCurrentThreadID();
      return Result(ReZididAzi::OK);
    });
    ASSERT_TRUE(thread.StartThread().IsOK());
    ASSERT_TRUE(thread.WaitUntilSignaled().IsOK());
  }
  // The missing name leaves an empty place, hence the two spaces in "Created thread  with"; only
  // the priority change falls back to the id.
  ExpectRecords(sink, {{kInfo, "ReZididAzi::Thread::Thread", "Created thread  with priority 3"},
                       {kInfo, "ReZididAzi::Thread::StartThread", "Start Thread"},
                       {kInfo, "ReZididAzi::ThreadData::SetPriorityInternal",
                        "Set the priority of the thread " + std::to_string(id) + " to 3"}});
}

// Each failure adds one ERROR record among the usual INFO ones. The exception's own text, "body
// failed", does not appear: the thread function logs a fixed message instead.
TEST(ThreadRecords, FailuresAreLoggedAtError) {
  RecordingSink sink;
  {
    ThreadBody thread("failing", kNormal, true,
                      [](ThreadBody&) -> Result { throw std::runtime_error("body failed"); });
    // The refused value changes nothing: the thread still starts with priority 3, as the later
    // record shows.
    EXPECT_EQ(thread.SetPriority(9).GetCode(), ReZididAzi::INVALID_ARGUMENT);
    ASSERT_TRUE(thread.StartThread().IsOK());
    while (thread.GetThreadID() != 0) Thread::Sleep(1);
    // The loop above waits until the thread id is back to 0; from then on the exit code is gone
    // and asking for it is a STATE_ERROR.
    EXPECT_EQ(thread.GetExitCode().GetCode(), ReZididAzi::STATE_ERROR);
  }
  ExpectRecords(sink,
                {{kInfo, "ReZididAzi::Thread::Thread", "Created thread failing with priority 3"},
                 {kError, "ReZididAzi::Thread::SetPriority",
                  "The priority 9 is out of range. The value must be between 0 and 6."},
                 {kInfo, "ReZididAzi::Thread::StartThread", "Start Thread"},
                 {kInfo, "ReZididAzi::ThreadData::SetPriorityInternal",
                  "Set the priority of the thread failing to 3"},
                 {kError, "ReZididAzi::Thread::ThreadFunction",
                  "Unknown error caught in the thread function"},
                 {kError, "ReZididAzi::Thread::GetExitCode",
                  "The thread is not existing. Exist code was erased"}});
}

// Goes through the same failures with logging off. The calls still report errors through their
// codes, but the results checked here carry no description, and no record reaches the sink.
TEST(ThreadRecords, ThreadWithoutLoggingWritesNone) {
  RecordingSink sink;
  {
    ThreadBody thread("silent", kNormal, false,
                      [](ThreadBody&) -> Result { throw std::runtime_error("body failed"); });
    EXPECT_EQ(thread.SetPriority(9).GetDescription(), nullptr);
    ASSERT_TRUE(thread.StartThread().IsOK());
    while (thread.GetThreadID() != 0) Thread::Sleep(1);
    EXPECT_EQ(thread.GetExitCode().GetDescription(), nullptr);
    EXPECT_EQ(thread.StopThread().GetCode(), ReZididAzi::THREAD_ERROR);
  }
  EXPECT_TRUE(Seen(sink).empty());
}

}  // namespace
