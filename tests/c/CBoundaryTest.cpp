// What the C interface does with callbacks written in C++ that throw, which
// C callers cannot write but C++ callers of the C interface can: the
// exception ends at the boundary and the library goes on.
#include <ReZididAzi/c/ReZididAzi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace {

std::atomic<int> gTimerCalls{0};

void RZ_CALL ThrowingTick(void*) {
  ++gTimerCalls;
  throw std::runtime_error("tick");
}

TEST(CBoundary, TimerCallbackThatThrowsLeavesThePoolWorking) {
  rz_timer* timer = nullptr;
  ASSERT_EQ(rz_timer_create(1, 1, ThrowingTick, nullptr, &timer), RZ_OK);
  ASSERT_EQ(rz_timer_start(timer), RZ_OK);
  while (gTimerCalls < 3) rz_thread_sleep(1);
  EXPECT_EQ(rz_timer_free(timer), RZ_OK);
}

rz_result RZ_CALL ThrowingBody(rz_thread*, void*) {
  throw std::runtime_error("body");
}

TEST(CBoundary, BodyThatThrowsEndsItsThreadWithAThreadError) {
  rz_thread* thread = nullptr;
  ASSERT_EQ(
      rz_thread_create("thrower", RZ_THREAD_PRIORITY_NORMAL, 0, ThrowingBody, nullptr, &thread),
      RZ_OK);
  ASSERT_EQ(rz_thread_start(thread), RZ_OK);
  EXPECT_EQ(rz_thread_wait(thread, RZ_INFINITE), RZ_OK);
  EXPECT_FALSE(rz_thread_is_running(thread));
  // No exit code exists after a body that threw.
  EXPECT_EQ(rz_thread_exit_code(thread), RZ_STATE_ERROR);
  EXPECT_EQ(rz_thread_free(thread), RZ_OK);
}

std::atomic<int> gSinkCalls{0};

void RZ_CALL ThrowingSink(void*, int, const char*, unsigned int, const char*, const char*,
                          const char*) {
  ++gSinkCalls;
  throw std::runtime_error("sink");
}

TEST(CBoundary, SinkThatThrowsDoesNotStopTheRecord) {
  rz_log_sink* sink = nullptr;
  rz_logger* logger = nullptr;
  ASSERT_EQ(rz_log_sink_create(ThrowingSink, nullptr, &sink), RZ_OK);
  ASSERT_EQ(rz_logger_create("CBoundary", RZ_CONFIG_FROM_FILE, &logger), RZ_OK);
  EXPECT_EQ(rz_logger_log_result(logger, RZ_TIMEOUT, nullptr, 0, nullptr, "thrown"), RZ_TIMEOUT);
  EXPECT_GE(gSinkCalls, 1);
  EXPECT_EQ(rz_logger_free(logger), RZ_OK);
  EXPECT_EQ(rz_log_sink_free(sink), RZ_OK);
}

}  // namespace
