// A start whose start event cannot be made, or cannot be waited for: the
// start still returns only once the worker runs, so that its id, the waits,
// StopThread and the owner's destruction all find the worker. The failure
// comes from the program's nothrow operator new, which the library's
// allocations reach on POSIX only: a program of its own.
#include <ReZididAzi/Thread.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "AllocationProbe.h"
#include "ThreadBody.h"

namespace {

using ReZididAzi::Result;
using ReZididAzi::Thread;
using rztest::FailingNoThrowAllocation;
using rztest::ThreadBody;

constexpr unsigned int kNormal = Thread::InternalPriorityNormal;

// While set, each new worker starts late: the library asks for the calling
// thread's kernel id first thing in a worker, and that answer comes late.
// The start then finds no worker to look at, and waits for it.
std::atomic<bool> gSlowStarts{false};

struct StartCase {
  const char* what;
  long allocationsBefore;  // nothrow allocations of the start before the one that fails
  bool slow;
};

void PrintTo(const StartCase& c, std::ostream* out) {
  *out << c.what << (c.slow ? ", a worker that starts late" : "");
}

// Arms the failure and, for a slow case, the late start.
class StartFailure {
 public:
  explicit StartFailure(const StartCase& tested) : mFailing(tested.allocationsBefore) {
    gSlowStarts = tested.slow;
  }
  ~StartFailure() {
    gSlowStarts = false;
  }
  StartFailure(const StartFailure&) = delete;
  StartFailure& operator=(const StartFailure&) = delete;

 private:
  FailingNoThrowAllocation mFailing;
};

class ThreadStartFailure : public testing::TestWithParam<StartCase> {};

// A body that ends when asked, or after a while, so that a start that
// forgot its worker cannot hang the test.
Result RunUntilStoppedOrLate(Thread& thread) {
  for (int i = 0; i < 3000 && !thread.IsStopping(); ++i) Thread::Sleep(1);
  return Result(thread.IsStopping() ? ReZididAzi::OK : ReZididAzi::TIMEOUT);
}

TEST_P(ThreadStartFailure, StartStillReturnsOnceTheWorkerRuns) {
  for (int round = 0; round < 20; ++round) {
    ThreadBody thread("nostart", kNormal, false,
                      [](ThreadBody& self) { return RunUntilStoppedOrLate(self); });
    Result started;
    {
      const StartFailure failing(GetParam());
      started = thread.StartThread();
    }
    ASSERT_TRUE(started.IsOK()) << started.GetCodeString();
    EXPECT_TRUE(thread.IsRunning()) << "the start returned before the worker ran";
    EXPECT_NE(thread.GetThreadID(), 0u);
    EXPECT_EQ(thread.WaitUntilSignaled(0).GetCode(), ReZididAzi::TIMEOUT)
        << "the wait found no worker";
    EXPECT_TRUE(thread.StopThread().IsOK()) << "the stop found no worker";
    EXPECT_TRUE(thread.WaitUntilSignaled().IsOK());
    EXPECT_TRUE(thread.GetExitCode().IsOK()) << "the body was never asked to stop";
  }
}

// An owner that stops and waits for its worker in its destructor, right
// after the start: the body runs on a whole object, or not at all.
class Owner : public Thread {
 public:
  explicit Owner(std::atomic<int>& seen) : Thread("owner", kNormal, false), mSeen(seen) {}
  ~Owner() override {
    StopThread();
    WaitUntilSignaled();
  }
  Owner(const Owner&) = delete;
  Owner& operator=(const Owner&) = delete;

  Result Function() override {
    if (mText == "whole") ++mSeen;
    return RunUntilStoppedOrLate(*this);
  }

 private:
  std::atomic<int>& mSeen;
  std::string mText = "whole";
};

TEST_P(ThreadStartFailure, OwnerDestroyedRightAfterTheStartWaitsForTheBody) {
  std::atomic<int> seen{0};
  for (int round = 0; round < 20; ++round) {
    Owner owner(seen);
    const StartFailure failing(GetParam());
    ASSERT_TRUE(owner.StartThread().IsOK());
  }
  EXPECT_EQ(seen.load(), 20) << "bodies that met a destroyed owner, or never ran";
}

// A start that cannot make its worker lets go of the worker before it (that
// one had ended): the Thread then answers as one that has none.
TEST(ThreadStart, FailedRestartLeavesNoWorkerBehind) {
  ThreadBody thread("restart", kNormal, false, [](ThreadBody&) { return Result(ReZididAzi::OK); });
  ASSERT_TRUE(thread.StartThread().IsOK());
  ASSERT_TRUE(thread.WaitUntilSignaled().IsOK());
  Result restarted;
  {
    // The worker's record, the start's first allocation once the start
    // event exists.
    const FailingNoThrowAllocation failing(0);
    restarted = thread.StartThread();
  }
  ASSERT_EQ(restarted.GetCode(), ReZididAzi::THREAD_ERROR);
  EXPECT_EQ(thread.GetThreadID(), 0u);
  EXPECT_TRUE(thread.WaitUntilSignaled().IsOK()) << "a wait for no worker";
  EXPECT_TRUE(thread.WaitUntilSignaled(0).IsOK()) << "a test for no worker";
  EXPECT_EQ(thread.StopThread().GetCode(), ReZididAzi::THREAD_ERROR);
  EXPECT_EQ(thread.GetExitCode().GetCode(), ReZididAzi::STATE_ERROR);
  ASSERT_TRUE(thread.StartThread().IsOK());
  EXPECT_TRUE(thread.WaitUntilSignaled().IsOK());
  EXPECT_TRUE(thread.GetExitCode().IsOK());
}

// The start event's object, then its platform part.
INSTANTIATE_TEST_SUITE_P(
    Table, ThreadStartFailure,
    testing::Values(StartCase{"no start event", 0, false}, StartCase{"no start event", 0, true},
                    StartCase{"a start event that cannot be waited for", 1, false},
                    StartCase{"a start event that cannot be waited for", 1, true}));

}  // namespace

// Replaces the C library's for the library too: exported from the program,
// it is the definition the library's calls find first.
extern "C" __attribute__((visibility("default"))) pid_t gettid() noexcept {
  if (gSlowStarts) usleep(20000);
  return static_cast<pid_t>(syscall(SYS_gettid));
}
