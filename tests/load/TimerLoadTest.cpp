// Timers armed and cancelled over and over by 8 threads at once: no call of
// a timer runs after its Cancel has returned.
#include <ReZididAzi/Timer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "LoadFigures.h"

namespace {

using ReZididAzi::Timer;

constexpr int kThreads = 8;

struct Watch {
  std::atomic<bool> cancelled{true};
  std::atomic<long> calls{0};
  std::atomic<long> lateCalls{0};
};

void OnCall(void* context) {
  Watch& watch = *static_cast<Watch*>(context);
  ++watch.calls;
  if (watch.cancelled.load()) ++watch.lateCalls;
}

struct Tally {
  long failedStarts = 0;
  long failedCancels = 0;
  long calls = 0;
  long lateCalls = 0;
};

// Periodic and one-shot timers of 0 and 1 ms, each armed and cancelled at
// once: Cancel races with the dispatcher and with running calls.
Tally Churn(int thread, int cycles) {
  Tally tally;
  Watch watch;
  const unsigned int period = thread % 2;
  const bool periodic = thread % 4 < 2;
  Timer timer(period, periodic, &watch, &OnCall);
  for (int i = 0; i < cycles; ++i) {
    watch.cancelled = false;
    if (!timer.Start().IsOK()) ++tally.failedStarts;
    if (i % 8 == 0) std::this_thread::yield();
    if (!timer.Cancel().IsOK()) ++tally.failedCancels;
    watch.cancelled = true;
  }
  tally.calls = watch.calls;
  tally.lateCalls = watch.lateCalls;
  return tally;
}

TEST(TimerLoad, EightThreadsStartAndCancelWithoutALateCall) {
  const int cycles = rztest::LoadFigure(500, 10000);
  std::vector<Tally> tallies(kThreads);
  const rztest::LoadClock clock(std::to_string(kThreads) + " threads x " + std::to_string(cycles) +
                                " timer start and cancel cycles");
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&tallies, t, cycles] { tallies[t] = Churn(t, cycles); });
  }
  for (std::thread& thread : threads) thread.join();
  clock.Report(static_cast<long long>(kThreads) * cycles);
  long calls = 0;
  for (const Tally& tally : tallies) {
    EXPECT_EQ(tally.failedStarts, 0);
    EXPECT_EQ(tally.failedCancels, 0);
    EXPECT_EQ(tally.lateCalls, 0);
    calls += tally.calls;
  }
  std::printf("load: timer calls that ran before their cancel: %ld\n", calls);
}

}  // namespace
