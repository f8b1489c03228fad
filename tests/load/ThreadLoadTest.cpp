// One Thread started and stopped over and over: every start runs the body
// once, every stop ends it, and each exit code is the body's.
#include <ReZididAzi/Thread.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "LoadFigures.h"

namespace {

using ReZididAzi::Result;
using ReZididAzi::Thread;

class Worker final : public Thread {
 public:
  Worker() : Thread("load", InternalPriorityNormal, false) {}
  ~Worker() override {
    StopThread();
    WaitUntilSignaled();
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  Result Function() override {
    ++mBodies;
    while (!IsStopping()) Thread::SwitchToThread();
    return Result(ReZididAzi::OK);
  }
  long Bodies() const {
    return mBodies.load();
  }

 private:
  std::atomic<long> mBodies{0};
};

TEST(ThreadLoad, StartedAndStoppedTenThousandTimes) {
  const int cycles = rztest::LoadFigure(500, 10000);
  Worker worker;
  long failures = 0;
  const rztest::LoadClock clock("Thread started and stopped " + std::to_string(cycles) + " times");
  for (int i = 0; i < cycles; ++i) {
    failures += worker.StartThread().IsOK() ? 0 : 1;
    failures += worker.StopThread().IsOK() ? 0 : 1;
    failures += worker.WaitUntilSignaled().IsOK() ? 0 : 1;
    failures += worker.GetExitCode().IsOK() ? 0 : 1;
  }
  clock.Report(cycles);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(worker.Bodies(), cycles);
  EXPECT_FALSE(worker.IsRunning());
}

}  // namespace
