// Thread: its states, its worker and its static utilities, within one
// process, on every platform.
#include <ReZididAzi/Thread.h>
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <stdexcept>
#include <string>
#include <thread>

#include "Signal.h"
#include "ThreadBody.h"
#include "sync/Ticks.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

using ReZididAzi::Result;
using ReZididAzi::Thread;
using rztest::Signal;
using rztest::ThreadBody;

constexpr unsigned int kNormal = Thread::InternalPriorityNormal;

// Turns a missing description into an empty string, so that one comparison serves both logging
// modes: the tests expect text with logging on and none with it off.
std::string Description(const Result& result) {
  return result.GetDescription() != nullptr ? result.GetDescription() : "";
}

// With no worker a wait has nothing to wait for and reports OK, not TIMEOUT, even with a limit of
// 0. A stop, by contrast, is an error and must not leave the stopping flag raised for a later
// start.
TEST(Thread, StopBeforeAnyStartFails) {
  for (const bool logging : {false, true}) {
    ThreadBody thread("idle", kNormal, logging, rztest::RunUntilStopped);
    EXPECT_EQ(thread.StopThread().GetCode(), ReZididAzi::THREAD_ERROR);
    EXPECT_FALSE(thread.IsStopping());
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetThreadID(), 0u);
    EXPECT_TRUE(thread.WaitUntilSignaled().IsOK());
    EXPECT_TRUE(thread.WaitUntilSignaled(0).IsOK());
  }
}

TEST(Thread, StopFromAnotherThreadOnlyRaisesTheFlag) {
  ThreadBody thread("stoppable", kNormal, false, rztest::RunUntilStopped);
  ASSERT_TRUE(thread.StartThread().IsOK());
  EXPECT_TRUE(thread.IsRunning()) << "StartThread returns once the worker runs";
  // A limit of 0 only tests the state; the next line really waits, for 20 ms. Both must report
  // TIMEOUT, since nothing has asked this body to stop.
  EXPECT_EQ(thread.WaitUntilSignaled(0).GetCode(), ReZididAzi::TIMEOUT);
  EXPECT_EQ(thread.WaitUntilSignaled(20).GetCode(), ReZididAzi::TIMEOUT);
  Result stopped;
  // The join comes before stopped is read, so the other thread's write to it is complete.
  std::thread([&] { stopped = thread.StopThread(); }).join();
  EXPECT_TRUE(stopped.IsOK());
  EXPECT_TRUE(thread.WaitUntilSignaled().IsOK());
  EXPECT_FALSE(thread.IsRunning());
  // The flag belongs to the run that was stopped: it is lowered when the body ends, without a call
  // to do so.
  EXPECT_FALSE(thread.IsStopping());
  const Result exit = thread.GetExitCode();
  EXPECT_TRUE(exit.IsOK()) << exit.GetCodeString();
  EXPECT_EQ(thread.StopThread().GetCode(), ReZididAzi::THREAD_ERROR) << "the body has returned";
}

TEST(Thread, StoppingStaysSetUntilTheBodyReturns) {
  Signal letGo;
  // This body never looks at IsStopping, so only letGo ends it. That gives the test a stretch in
  // which the stop has been asked for and the body still runs.
  ThreadBody thread("slow", kNormal, false, [&](ThreadBody&) {
    letGo.Wait();
    return Result(ReZididAzi::OK);
  });
  ASSERT_TRUE(thread.StartThread().IsOK());
  // This returns while the body is still held by letGo, which shows that StopThread asks for the
  // end and does not wait for it.
  EXPECT_TRUE(thread.StopThread().IsOK());
  EXPECT_TRUE(thread.IsStopping());
  EXPECT_TRUE(thread.IsRunning());
  letGo.Set();
  EXPECT_TRUE(thread.WaitUntilSignaled(60000).IsOK());
  EXPECT_FALSE(thread.IsStopping());
  EXPECT_FALSE(thread.IsRunning());
}

TEST(Thread, ExitCodeIsTheBodysResultCode) {
  for (const unsigned int code : {ReZididAzi::OK, ReZididAzi::TIMEOUT, ReZididAzi::STATE_ERROR}) {
    // The Thread keeps the code of the body's Result and not its text: "dropped" must not come
    // back, and the description is null. The second reading below shows that asking for the code
    // does not use it up.
    ThreadBody thread(nullptr, kNormal, false,
                      [code](ThreadBody&) { return Result(code, "dropped"); });
    ASSERT_TRUE(thread.StartThread().IsOK());
    ASSERT_TRUE(thread.WaitUntilSignaled().IsOK());
    const Result exit = thread.GetExitCode();
    EXPECT_EQ(exit.GetCode(), code);
    EXPECT_EQ(exit.GetDescription(), nullptr);
    EXPECT_EQ(thread.GetExitCode().GetCode(), code) << "read again";
  }
}

TEST(Thread, ExitCodeWhileTheBodyRuns) {
  for (const bool logging : {false, true}) {
    ThreadBody thread("running", kNormal, logging, rztest::RunUntilStopped);
    ASSERT_TRUE(thread.StartThread().IsOK());
    // The body runs until it is stopped, so this call is sure to meet a running worker.
    // STATE_ERROR here is the answer of GetExitCode itself, not a code from the body.
    const Result exit = thread.GetExitCode();
    EXPECT_EQ(exit.GetCode(), ReZididAzi::STATE_ERROR);
    EXPECT_EQ(Description(exit),
              logging ? "The thread is still running. Cannot get the exit code" : "");
    // Needed before the scope ends: the thread's destruction waits for the body, and this body
    // ends only when asked.
    thread.StopThread();
  }
}

TEST(Thread, BodyThatThrowsEndsWithThreadError) {
  for (const bool logging : {false, true}) {
    // The explicit return type is required, as a lambda that only throws would be deduced to
    // return void.
    ThreadBody thread("thrower", kNormal, logging,
                      [](ThreadBody&) -> Result { throw std::runtime_error("body failed"); });
    ASSERT_TRUE(thread.StartThread().IsOK());
    // The worker forgets its id on this path, so the wait returns at once:
    // poll for the end.
    while (thread.IsRunning()) Thread::Sleep(1);
    while (thread.GetThreadID() != 0) Thread::Sleep(1);
    // With its id gone the Thread answers like one that was never started: waits succeed at once,
    // a stop fails, and there is no exit code to read.
    EXPECT_TRUE(thread.WaitUntilSignaled().IsOK());
    EXPECT_TRUE(thread.WaitUntilSignaled(0).IsOK());
    const Result exit = thread.GetExitCode();
    EXPECT_EQ(exit.GetCode(), ReZididAzi::STATE_ERROR);
    EXPECT_EQ(Description(exit),
              logging ? "The thread is not existing. Exist code was erased" : "");
    EXPECT_EQ(thread.StopThread().GetCode(), ReZididAzi::THREAD_ERROR);
  }
}

TEST(Thread, StartWhileABodyRunsWaitsForItsEnd) {
  std::atomic<int> runs{0};
  Signal letFirstGo;
  ThreadBody thread("restart", kNormal, false, [&](ThreadBody&) {
    // Only the first run waits for the signal. The second passes straight through, so the test
    // needs a single release.
    if (++runs == 1) letFirstGo.Wait();
    return Result(ReZididAzi::TIMEOUT);
  });
  ASSERT_TRUE(thread.StartThread().IsOK());
  Signal secondStarted;
  Result second;
  std::thread controller([&] {
    second = thread.StartThread();
    secondStarted.Set();
  });
  // Gives the controller time to enter StartThread. A start that did not wait for the first body
  // would set secondStarted or raise runs to 2, and the checks below would see it.
  rztest::LetOthersRun();
  EXPECT_FALSE(secondStarted.IsSet()) << "the first body still runs";
  EXPECT_EQ(runs.load(), 1);
  letFirstGo.Set();
  EXPECT_TRUE(secondStarted.Wait());
  // Both second and the controller's use of thread end here; reading second any earlier would race
  // with its assignment.
  controller.join();
  EXPECT_TRUE(second.IsOK());
  EXPECT_TRUE(thread.WaitUntilSignaled().IsOK());
  EXPECT_EQ(runs.load(), 2);
  EXPECT_EQ(thread.GetExitCode().GetCode(), ReZididAzi::TIMEOUT);
}

// A stop asked for just before a new start still reaches the body that
// runs: the start waits for that body, which ends as asked.
TEST(Thread, StartRightAfterStopLetsTheStoppedBodyEnd) {
  std::atomic<int> runs{0};
  Signal letFirstLook;
  ThreadBody thread("stopstart", kNormal, false, [&](ThreadBody& self) {
    // Keeps the first body from looking at the stopping flag until the second start has had time
    // to run. A start that lowered the flag too early would then leave this body running without
    // end, and the start waiting for it.
    if (++runs == 1) letFirstLook.Wait();
    return rztest::RunUntilStopped(self);
  });
  ASSERT_TRUE(thread.StartThread().IsOK());
  ASSERT_TRUE(thread.StopThread().IsOK());
  Signal secondStarted;
  Result second;
  std::thread controller([&] {
    second = thread.StartThread();
    secondStarted.Set();
  });
  rztest::LetOthersRun();
  letFirstLook.Set();
  const bool started = secondStarted.Wait();
  EXPECT_TRUE(started) << "the start erased the stop its body had not yet seen";
  if (!started) thread.StopThread();  // frees the stuck start, so the test can end
  EXPECT_TRUE(secondStarted.Wait());
  controller.join();
  EXPECT_TRUE(second.IsOK());
  // The second body needs a stop of its own. The first stop ended with the first run; had it
  // carried over, the second body could have returned already and this call would fail.
  ASSERT_TRUE(thread.StopThread().IsOK());
  EXPECT_TRUE(thread.WaitUntilSignaled().IsOK());
  EXPECT_EQ(runs.load(), 2) << "the second start ran its body";
}

// One Thread object serves several runs in turn. The exact count after each wait shows that a
// start runs the body once, and that the wait covers the new run and not the one before.
TEST(Thread, RunsAgainAfterItsBodyReturned) {
  std::atomic<int> runs{0};
  ThreadBody thread("again", kNormal, false, [&](ThreadBody&) {
    ++runs;
    return Result(ReZididAzi::OK);
  });
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(thread.StartThread().IsOK());
    ASSERT_TRUE(thread.WaitUntilSignaled().IsOK());
    EXPECT_EQ(runs.load(), i);
  }
}

TEST(Thread, BodysThreadIdIsTheThreadsId) {
  unsigned long seen = 0;
  ThreadBody thread("id", kNormal, false, [&](ThreadBody&) {
    seen = Thread::GetCurrentThreadID();
    return Result(ReZididAzi::OK);
  });
  ASSERT_TRUE(thread.StartThread().IsOK());
  ASSERT_TRUE(thread.WaitUntilSignaled().IsOK());
  EXPECT_EQ(seen, thread.GetThreadID());
  // Without this check, two zeros would satisfy the comparison above: seen starts at 0, and 0 is
  // also the id of a Thread that has no worker.
  EXPECT_NE(seen, 0u);
  EXPECT_NE(seen, Thread::GetCurrentThreadID());
}

// What the platform shows of the calling thread's priority.
struct PlatformPriority {
  // On Windows this stays 0 and value holds the thread's priority; on POSIX the pair is the
  // scheduling policy and the nice value.
  int policy = 0;
  int value = 0;
  bool operator==(const PlatformPriority& other) const {
    return policy == other.policy && value == other.value;
  }
};

PlatformPriority PriorityOfCallingThread() {
#ifdef _WIN32
  return {0, GetThreadPriority(GetCurrentThread())};
#else
  return {sched_getscheduler(0), getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()))};
#endif
}

// A body that changes its own priority at once meets the start that is
// still storing the worker's handle: the change must reach the platform
// all the same (and, under ThreadSanitizer, without a race).
TEST(Thread, BodyThatSetsItsOwnPriorityAtOnceGetsIt) {
  constexpr unsigned int kChanged = Thread::InternalPriorityBelowNormal;
  PlatformPriority expected;
  // Measures what the platform shows for kChanged when a worker gets it from the start itself.
  // Comparing with this reading avoids a table for each platform and holds whatever the nice value
  // of the process.
  ThreadBody reference("reference", kChanged, false, [&](ThreadBody&) {
    expected = PriorityOfCallingThread();
    return Result(ReZididAzi::OK);
  });
  ASSERT_TRUE(reference.StartThread().IsOK());
  ASSERT_TRUE(reference.WaitUntilSignaled().IsOK());
  int missed = 0;
  Result set;
  PlatformPriority seen;
  ThreadBody thread("self", kNormal, false, [&](ThreadBody& self) {
    // Called from the worker on its own Thread, while the thread that started it may still be
    // inside StartThread.
    set = self.SetPriority(kChanged);
    seen = PriorityOfCallingThread();
    return Result(ReZididAzi::OK);
  });
  // The overlap is short and depends on timing, so it is tried many times. Misses are counted and
  // reported as one total instead of one failure for each round.
  for (int round = 0; round < 300; ++round) {
    ASSERT_TRUE(thread.StartThread().IsOK());
    ASSERT_TRUE(thread.WaitUntilSignaled().IsOK());
    EXPECT_TRUE(set.IsOK()) << set.GetCodeString();
    if (!(seen == expected)) ++missed;
    // The worker has ended, so this only stores the value for the next start. Without it, the next
    // worker would start at kChanged already and the body's own call would prove nothing.
    ASSERT_TRUE(thread.SetPriority(kNormal).IsOK());
  }
  EXPECT_EQ(missed, 0) << "starts whose body did not get the priority it set";
}

TEST(Thread, PriorityOutOfRangeIsRefusedAndNotStored) {
  for (const bool logging : {false, true}) {
    ThreadBody thread("range", Thread::InternalPriorityLowest, logging, rztest::RunUntilStopped);
    // 7 is the first value beyond the scale. The refusal must come before anything is stored,
    // hence the check that the priority given to the constructor is still there.
    const Result result = thread.SetPriority(7);
    EXPECT_EQ(result.GetCode(), ReZididAzi::INVALID_ARGUMENT);
    EXPECT_EQ(Description(result),
              logging ? "The priority 7 is out of range. The value must be between 0 and 6." : "");
    EXPECT_EQ(thread.GetPriority(), Thread::InternalPriorityLowest);
  }
}

TEST(Thread, PriorityScale) {
  EXPECT_EQ(Thread::InternalPriorityMinimum, 0u);
  EXPECT_EQ(Thread::InternalPriorityMaximum, 6u);
  for (unsigned int priority = 0; priority <= 6; ++priority) {
    EXPECT_TRUE(Thread::IsPriorityValid(priority)) << priority;
  }
  // UINT_MAX is what -1 becomes as an unsigned int, so a negative number passed by mistake is
  // refused as well.
  for (const unsigned int priority : {7u, 100u, UINT_MAX}) {
    EXPECT_FALSE(Thread::IsPriorityValid(priority)) << priority;
  }
}

TEST(Thread, PriorityOfAnEndedWorkerIsOnlyStored) {
  ThreadBody thread("ended", kNormal, false, [](ThreadBody&) { return Result(ReZididAzi::OK); });
  ASSERT_TRUE(thread.StartThread().IsOK());
  ASSERT_TRUE(thread.WaitUntilSignaled().IsOK());
  // The Thread still knows the ended worker's id, but there is no running thread to change. The
  // call must succeed and keep the value for the next start.
  EXPECT_TRUE(thread.SetPriority(Thread::InternalPriorityLowest).IsOK());
  EXPECT_EQ(thread.GetPriority(), Thread::InternalPriorityLowest);
}

TEST(Thread, StoredPriorityBeyondTheScaleDoesNotStopTheWorker) {
  std::atomic<bool> ran{false};
  // The constructor makes no range check, unlike SetPriority, which would refuse 9. Such a value
  // first meets the platform when the worker starts, and the body must run all the same.
  ThreadBody thread("beyond", 9, false, [&](ThreadBody&) {
    ran = true;
    return Result(ReZididAzi::OK);
  });
  EXPECT_EQ(thread.GetPriority(), 9u) << "the constructor stores it as given";
  ASSERT_TRUE(thread.StartThread().IsOK());
  ASSERT_TRUE(thread.WaitUntilSignaled().IsOK());
  EXPECT_TRUE(ran);
}

TEST(Thread, DestructorWaitsForTheBody) {
  std::atomic<bool> returned{false};
  {
    ThreadBody thread("waited", kNormal, false, [&](ThreadBody&) {
      // Makes it likely that the body is still running when the scope closes, so that a
      // destruction that did not wait would find returned still false.
      Thread::Sleep(50);
      returned = true;
      return Result(ReZididAzi::OK);
    });
    ASSERT_TRUE(thread.StartThread().IsOK());
  }
  EXPECT_TRUE(returned);
}

TEST(ThreadClocks, MillisecondClocksAreOne) {
  const long long before = Thread::GetTickCount();
  // Taken between two readings of the other clock. The order before, free, after can be relied on
  // only if both functions count from the same origin in the same unit.
  const unsigned long long free = ReZididAzi::GetTimeMs();
  const long long after = Thread::GetTickCount();
  EXPECT_LE(static_cast<unsigned long long>(before), free);
  EXPECT_LE(free, static_cast<unsigned long long>(after));
}

TEST(ThreadClocks, SleepPassesAtLeastItsTime) {
  const long long before = Thread::GetTickCountMicro();
  Thread::Sleep(20);
  const long long slept = Thread::GetTickCountMicro() - before;
  // 20 ms are 20000 microseconds. There is no upper bound, because a busy machine may wake the
  // thread much later.
  EXPECT_GE(slept, 20000);
  Thread::SwitchToThread();
  EXPECT_EQ(Thread::GetCurrentThreadHandle(), Thread::GetCurrentThreadHandle());
}

struct ScaleCase {
  long long counter;
  long long frequency;
  // Rounded down: 9999999 ticks at 10000000 Hz are 999999.9 microseconds, and the table expects
  // 999999.
  long long microseconds;  // counter × 10^6 / frequency, computed exactly
};

void PrintTo(const ScaleCase& c, std::ostream* out) {
  *out << c.counter << " ticks at " << c.frequency << " Hz";
}

class TickScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(TickScale, DoesNotOverflow) {
  const ScaleCase& tested = GetParam();
  EXPECT_EQ(ReZididAzi::detail::ScaleToMicroseconds(tested.counter, tested.frequency),
            tested.microseconds);
}

// The products counter × 10^6 of the last four rows do not fit in a long long, though their
// results do. LLONG_MAX ticks at 10^9 Hz, for example, are LLONG_MAX / 1000, or 9223372036854775
// microseconds. The row at 2648437 Hz adds a frequency that is no multiple of 10^6, so a shortcut
// that divides the frequency by 10^6 first would show.
INSTANTIATE_TEST_SUITE_P(
    Table, TickScale,
    testing::Values(ScaleCase{0, 10000000, 0}, ScaleCase{9999999, 10000000, 999999},
                    // About 10.7 days at 10 MHz: where counter × 10^6 leaves the range.
                    ScaleCase{9300000000000LL, 10000000, 930000000000LL},
                    ScaleCase{LLONG_MAX, 1000000000, 9223372036854775LL},
                    ScaleCase{123456789012345LL, 2648437, 46614961583887LL},
                    ScaleCase{4611686018427387904LL, 10000000, 461168601842738790LL}));

}  // namespace
