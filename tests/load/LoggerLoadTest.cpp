// Loggers made, used and destroyed by 32 threads while other threads keep
// registering and removing sinks, with logging on: a sink that stays
// receives every record, and the count of bound loggers comes back.
#include <ReZididAzi/Logger.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CountingSink.h"
#include "LoadFigures.h"
#include "LoggingOnEnvironment.h"

namespace {

using ReZididAzi::CONFIG_FROM_FILE;
using ReZididAzi::Logger;
using ReZididAzi::PRIORITY_INFO;

// Checks record delivery under contention by counting the same records in two places: a
// CountingSink made before the threads start, and the messages LoggingOnEnvironment hands back.
// The environment is registered during static initialization, so GoogleTest sets it up before the
// test body runs, and GoogleTest owns the object. Logging threads are joined first, then the sink
// threads, and only then are the totals compared.
const ::testing::Environment* const kLoggingOn =
    ::testing::AddGlobalTestEnvironment(new rztest::LoggingOnEnvironment);

constexpr int kLoggingThreads = 32;
constexpr int kSinkThreads = 4;

TEST(LoggerLoad, ThirtyTwoThreadsMakeLoggersWhileSinksComeAndGo) {
  const int loggers = rztest::LoadFigure(200, 10000);
  const unsigned int before = Logger::sLoggerCount;
  const rztest::CountingSink staying("Load.");
  std::atomic<bool> logging{true};
  std::atomic<long> sinksMade{0};
  std::vector<std::thread> sinkThreads;
  for (int t = 0; t < kSinkThreads; ++t) {
    sinkThreads.emplace_back([&] {
      while (logging.load(std::memory_order_relaxed)) {
        const auto passing = std::make_unique<rztest::CountingSink>("Load.");
        ++sinksMade;
        std::this_thread::yield();
      }
    });
  }
  const rztest::LoadClock clock(std::to_string(kLoggingThreads) + " threads x " +
                                std::to_string(loggers) + " loggers made, used, destroyed");
  std::vector<std::thread> loggingThreads;
  for (int t = 0; t < kLoggingThreads; ++t) {
    loggingThreads.emplace_back([t, loggers] {
      const std::string category = "Load." + std::to_string(t % 4);
      for (int i = 0; i < loggers; ++i) {
        const Logger logger(category.c_str(), CONFIG_FROM_FILE);
        logger.Log(PRIORITY_INFO, __FILE__, __LINE__, "LoggerLoad", "thread %d logger %d", t, i);
      }
    });
  }
  for (std::thread& thread : loggingThreads) thread.join();
  clock.Report(static_cast<long long>(kLoggingThreads) * loggers);
  // Cleared only once the logging threads are joined, so that sinks come and go through the whole
  // load.
  logging = false;
  for (std::thread& thread : sinkThreads) thread.join();
  EXPECT_GT(sinksMade.load(), 0);
  EXPECT_EQ(staying.Count(), static_cast<long>(kLoggingThreads) * loggers);
  EXPECT_EQ(Logger::sLoggerCount, before);
  // Categories go by t % 4, so Load.0 belongs to threads 0, 4, 8 up to 28: 32 / 4 = 8 threads,
  // which in the short form make 8 x 200 = 1600 messages.
  EXPECT_EQ(rztest::LoggingOnEnvironment::Messages("Load.0", "INFO").size(),
            static_cast<size_t>(kLoggingThreads / 4 * loggers));
}

}  // namespace
