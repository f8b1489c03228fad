// One Mutex taken and released by 64 threads, and one named Mutex by the
// threads of 4 processes: every cycle adds one to a counter kept under the
// lock, and none is lost.
#include <ReZididAzi/Mutex.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "LoadFigures.h"
#include "SharedCounter.h"

namespace {

using ReZididAzi::LockScope;
using ReZididAzi::Mutex;

constexpr int kThreads = 64;
constexpr int kProcesses = 4;

struct Outcome {
  std::atomic<long> failedWaits{0};
  std::atomic<long> failedReleases{0};
};

// Half the cycles through Wait and Release, half through LockScope.
void Cycle(Mutex& mutex, long& counter, int cycles, Outcome& outcome) {
  for (int i = 0; i < cycles; ++i) {
    if (i % 2 == 0) {
      if (!mutex.Wait().IsOK()) {
        ++outcome.failedWaits;
        continue;
      }
      ++counter;
      if (mutex.Release()) ++outcome.failedReleases;
    } else {
      const LockScope scope(mutex, 0);
      if (!scope.IsLocked()) {
        ++outcome.failedWaits;
        continue;
      }
      ++counter;
    }
  }
}

TEST(MutexLoad, SixtyFourThreadsLoseNoCycle) {
  const int cycles = rztest::LoadFigure(2000, 100000);
  Mutex mutex;
  ASSERT_TRUE(mutex.IsValid());
  long counter = 0;
  Outcome outcome;
  const rztest::LoadClock clock("Mutex, " + std::to_string(kThreads) + " threads x " +
                                std::to_string(cycles) + " cycles");
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] { Cycle(mutex, counter, cycles, outcome); });
  }
  for (std::thread& thread : threads) thread.join();
  clock.Report(counter);
  EXPECT_EQ(outcome.failedWaits, 0);
  EXPECT_EQ(outcome.failedReleases, 0);
  EXPECT_EQ(counter, static_cast<long>(kThreads) * cycles);
}

// The threads of 4 processes of named_mutex_load share one named Mutex and
// a counter in a file mapped by each.
TEST(MutexLoad, NamedMutexAcrossFourProcessesLosesNoCycle) {
  const int cycles = rztest::LoadFigure(2000, 100000);
  const int threadsEach = kThreads / kProcesses;
  const rztest::TempDir dir;
  const std::string counterFile = (dir.Path() / "counter").string();
  ASSERT_TRUE(rztest::SharedCounter::Create(counterFile));
  const std::string name = "rz-load-" + std::to_string(getpid());
  const rztest::LoadClock clock("named Mutex, " + std::to_string(kProcesses) + " processes x " +
                                std::to_string(threadsEach) + " threads x " +
                                std::to_string(cycles) + " cycles");
  std::vector<std::unique_ptr<rztest::ChildProcess>> children;
  for (int p = 0; p < kProcesses; ++p) {
    auto child = std::make_unique<rztest::ChildProcess>(RZ_NAMED_MUTEX_LOAD);
    child->Arg(name).Arg(counterFile).Arg(std::to_string(threadsEach)).Arg(std::to_string(cycles));
    ASSERT_TRUE(child->Start());
    children.push_back(std::move(child));
  }
  for (auto& child : children) {
    const rztest::ChildResult run = child->Wait();
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "ok\n") << run.err;
  }
  const long long counted = rztest::SharedCounter::Read(counterFile);
  clock.Report(counted);
  EXPECT_EQ(counted, static_cast<long long>(kProcesses) * threadsEach * cycles);
}

}  // namespace
