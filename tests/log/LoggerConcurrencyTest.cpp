// Loggers shared and made by many threads at once, with logging on.
#include <ReZididAzi/Logger.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "LoggingOnEnvironment.h"

namespace ReZididAzi {
namespace {

// The initializer runs before main, so the environment is known before any test starts. GoogleTest
// takes ownership of the object.
const ::testing::Environment* const kLoggingOn =
    ::testing::AddGlobalTestEnvironment(new rztest::LoggingOnEnvironment);

constexpr int kThreads = 12;
constexpr int kRounds = 300;

// Each thread spins until go is set, which makes the bodies overlap. Capturing go and body by
// reference is sound because all threads are joined before the function returns.
template <typename Body>
void RunTogether(Body body) {
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&go, &body, t] {
      while (!go.load()) std::this_thread::yield();
      body(t);
    });
  }
  go = true;
  for (std::thread& thread : threads) thread.join();
}

TEST(LoggerConcurrency, ConstructCopyAssignAndLogOnManyThreads) {
  // Taken before shared is made, hence the expected before + 1 at the end.
  const unsigned int before = Logger::sLoggerCount;
  const Logger shared("Concurrency.Shared", CONFIG_FROM_FILE);
  RunTogether([&shared](int t) {
    for (int i = 0; i < kRounds; ++i) {
      // Twelve threads use three categories, so four threads at a time work on the same one.
      Logger own(("Concurrency." + std::to_string(t % 3)).c_str(), CONFIG_FROM_FILE);
      Logger copy(shared);
      copy = own;
      // From here own logs on the category of shared. Its LogResult calls therefore give 12 * 300
      // = 3600 ERROR records there, beside the 3600 INFO records logged through shared.
      own = shared;
      if (shared.IsPriorityEnabled(PRIORITY_INFO)) {
        shared.Log(PRIORITY_INFO, __FILE__, __LINE__, "Concurrency", "thread %d round %d", t, i);
      }
      copy.Log(PRIORITY_WARN, __FILE__, __LINE__, "Concurrency", "copy %d", i);
      const Result result =
          own.LogResult(TIMEOUT, __FILE__, __LINE__, "Concurrency", "failed %d/%d", t, i);
      // A failed ASSERT returns from the lambda only, ending this thread's rounds but not the
      // test.
      ASSERT_EQ(result.GetCode(), TIMEOUT);
      Logger* made = Logger::Create("Concurrency.Made");
      Logger::Free(made);
    }
  });
  EXPECT_EQ(Logger::sLoggerCount, before + 1);
  EXPECT_EQ(rztest::LoggingOnEnvironment::Messages("Concurrency.Shared", "INFO").size(),
            static_cast<size_t>(kThreads * kRounds));
  EXPECT_EQ(rztest::LoggingOnEnvironment::Messages("Concurrency.Shared", "ERROR").size(),
            static_cast<size_t>(kThreads * kRounds));
}

TEST(LoggerConcurrency, ReconfigureWhileOthersLog) {
  // Outlives all the threads, so a logger exists at every UnloadImports call below.
  const Logger shared("Concurrency.Reconfigure", CONFIG_FROM_FILE);
  RunTogether([&shared](int t) {
    for (int i = 0; i < kRounds / 10; ++i) {
      if (t == 0) {
        // Thread 0 resets the configuration 30 times, through a temporary copy as shared is const,
        // while eleven threads make loggers and log.
        Logger(shared).ResetConfiguration(CONFIG_FROM_FILE);
      } else {
        const Logger own("Concurrency.Reconfigure", CONFIG_FROM_FILE);
        own.Log(PRIORITY_INFO, __FILE__, __LINE__, "Concurrency", "record %d", i);
      }
      Logger::UnloadImports();
    }
  });
  EXPECT_TRUE(shared.IsPriorityEnabled(PRIORITY_INFO));
}

}  // namespace
}  // namespace ReZididAzi
