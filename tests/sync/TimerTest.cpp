// Timer: one-shot and periodic calls on pool threads, and their end.
#include <ReZididAzi/Thread.h>
#include <ReZididAzi/Timer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "Signal.h"

namespace {

using ReZididAzi::Result;
using ReZididAzi::Thread;
using ReZididAzi::Timer;
using rztest::Signal;

// What the callbacks of one timer did.
struct Calls {
  // Raised near the end of a call, so it counts finished calls; one still asleep in Record shows
  // in running alone.
  std::atomic<int> count{0};
  std::atomic<int> running{0};
  // The highest value that running has reached: 2 or more proves that calls overlapped.
  std::atomic<int> mostAtOnce{0};
  std::atomic<long long> lastEndMicro{0};
  std::atomic<void*> context{nullptr};
  std::atomic<unsigned long> threadId{0};
  // How long each call sleeps while it counts as running; 0 skips the sleep. Tests set it before
  // Start.
  std::atomic<int> sleepMs{0};
  // Set as the last step of a call, so a test that has waited for it also sees that call's count
  // and lastEndMicro.
  Signal first;
};

// Runs on a pool thread, perhaps in several calls at once, so it touches the shared Calls through
// atomics and the Signal alone. The Calls must outlive the timer.
void Record(void* context) {
  auto& calls = *static_cast<Calls*>(context);
  calls.context = context;
  calls.threadId = Thread::GetCurrentThreadID();
  const int now = ++calls.running;
  // Raises the maximum without a lock. A failed exchange reloads seen: with now at 2 while another
  // call has just stored 3, the loop sees 3 and stops, leaving the larger value.
  int seen = calls.mostAtOnce.load();
  while (now > seen && !calls.mostAtOnce.compare_exchange_weak(seen, now)) {
  }
  if (calls.sleepMs > 0) Thread::Sleep(static_cast<unsigned long>(calls.sleepMs.load()));
  // The count goes up before running goes down, so whoever sees the call gone from running also
  // finds it counted.
  ++calls.count;
  --calls.running;
  calls.lastEndMicro = Thread::GetTickCountMicro();
  calls.first.Set();
}

TEST(Timer, OneShotCallsOnceOnAPoolThreadAndStaysArmed) {
  Calls calls;
  Timer timer(100, false, &calls, Record);
  EXPECT_FALSE(timer.IsValid());
  // Read before Start, so the measured span includes the whole period: 100 ms must give at least
  // 100000 microseconds.
  const long long started = Thread::GetTickCountMicro();
  ASSERT_TRUE(timer.Start().IsOK());
  EXPECT_TRUE(timer.IsValid());
  ASSERT_TRUE(calls.first.Wait());
  EXPECT_GE(calls.lastEndMicro - started, 100000) << "not before its period";
  // Two and a half periods: a timer that wrongly repeated would have called again by now.
  Thread::Sleep(250);
  EXPECT_EQ(calls.count.load(), 1);
  EXPECT_EQ(calls.context.load(), &calls);
  EXPECT_NE(calls.threadId.load(), Thread::GetCurrentThreadID());
  EXPECT_TRUE(timer.IsValid()) << "a one-shot timer stays armed after its call";
  EXPECT_TRUE(timer.Cancel().IsOK());
  EXPECT_FALSE(timer.IsValid());
}

TEST(Timer, PeriodicCallsUntilCancelledAndNeverAfter) {
  Calls calls;
  Timer timer(20, true, &calls, Record);
  ASSERT_TRUE(timer.Start().IsOK());
  while (calls.count < 4) Thread::Sleep(5);
  EXPECT_TRUE(timer.Cancel().IsOK());
  // Read after Cancel has returned, so it includes a call that Cancel waited for. From here on the
  // count must stand still.
  const int atCancel = calls.count;
  EXPECT_EQ(calls.running.load(), 0) << "Cancel waited for a running call";
  // Five periods of 20 ms, time enough for a late call to show.
  Thread::Sleep(100);
  EXPECT_EQ(calls.count.load(), atCancel) << "a call started after Cancel returned";
}

TEST(Timer, PeriodZeroCallsOnceAtOnce) {
  for (const bool periodic : {false, true}) {
    Calls calls;
    // Declared after calls and so destroyed before it: with no Cancel here, the timer's destructor
    // ends it while its context still exists.
    Timer timer(0, periodic, &calls, Record);
    ASSERT_TRUE(timer.Start().IsOK());
    ASSERT_TRUE(calls.first.Wait());
    Thread::Sleep(100);
    EXPECT_EQ(calls.count.load(), 1) << periodic;
  }
}

TEST(Timer, CancelOnlyWhatIsArmed) {
  Calls calls;
  // Ten seconds, far longer than the test takes, so the count of 0 at the end shows that Cancel
  // withdrew the call.
  Timer timer(10000, false, &calls, Record);
  EXPECT_EQ(timer.Cancel().GetCode(), ReZididAzi::NOT_INITIALIZED) << "before any start";
  ASSERT_TRUE(timer.Start().IsOK());
  EXPECT_TRUE(timer.Cancel().IsOK());
  EXPECT_EQ(timer.Cancel().GetCode(), ReZididAzi::NOT_INITIALIZED) << "twice in a row";
  EXPECT_EQ(calls.count.load(), 0);
}

TEST(Timer, StartOnAnArmedTimerIsRefusedAndChangesNothing) {
  Calls calls;
  Timer timer(30, true, &calls, Record);
  ASSERT_TRUE(timer.Start().IsOK());
  EXPECT_EQ(timer.Start().GetCode(), ReZididAzi::STATE_ERROR);
  EXPECT_TRUE(timer.IsValid());
  while (calls.count < 2) Thread::Sleep(5);
  EXPECT_TRUE(timer.Cancel().IsOK());
  const int atCancel = calls.count;
  // More than three periods of 30 ms. Had the refused Start armed a second timer, the one Cancel
  // would have left it calling.
  Thread::Sleep(100);
  EXPECT_EQ(calls.count.load(), atCancel) << "no second timer was left behind";
}

TEST(Timer, StartsAgainAfterCancel) {
  Calls calls;
  Timer timer(10, false, &calls, Record);
  // The count runs on across the rounds: round 2 waits for the second call in all, which only the
  // second Start can bring.
  for (int round = 1; round <= 3; ++round) {
    ASSERT_TRUE(timer.Start().IsOK());
    while (calls.count < round) Thread::Sleep(2);
    EXPECT_TRUE(timer.Cancel().IsOK());
  }
  EXPECT_EQ(calls.count.load(), 3);
}

TEST(Timer, CancelWhileItsPeriodicCallRunsWaitsForIt) {
  Calls calls;
  // The call lasts twenty periods, so Cancel is sure to come while one runs once the loop below
  // has seen running rise.
  calls.sleepMs = 200;
  Timer timer(10, true, &calls, Record);
  ASSERT_TRUE(timer.Start().IsOK());
  while (calls.running == 0) Thread::Sleep(1);
  EXPECT_TRUE(timer.Cancel().IsOK());
  EXPECT_EQ(calls.running.load(), 0) << "Cancel returned while a call ran";
  const int atCancel = calls.count;
  // Cancel waited for the call that the loop saw, and that call raised the count before it left
  // running.
  EXPECT_GE(atCancel, 1);
  // Longer than one 200 ms call, so that a call begun too late would also have finished and been
  // counted.
  Thread::Sleep(300);
  EXPECT_EQ(calls.count.load(), atCancel);
}

TEST(Timer, SlowPeriodicCallOverlapsTheNextOne) {
  Calls calls;
  // Five periods of 30 ms: the second call is due at 60 ms, while the first, begun at about 30 ms,
  // sleeps until about 180 ms.
  calls.sleepMs = 150;
  Timer timer(30, true, &calls, Record);
  ASSERT_TRUE(timer.Start().IsOK());
  while (calls.count < 3) Thread::Sleep(5);
  EXPECT_TRUE(timer.Cancel().IsOK());
  EXPECT_GE(calls.mostAtOnce.load(), 2) << "the next call waited for the slow one";
}

// Calls that wait for each other all run at once: the pool grows with them
// (on Windows the platform's pool does the same).
TEST(Timer, FortyCallsThatWaitForEachOtherAllRunAtOnce) {
  constexpr int kTimers = 40;
  struct Meeting {
    std::atomic<int> arrived{0};
    std::atomic<int> metAll{0};
    std::atomic<int> ended{0};
  } meeting;
  const auto meet = [](void* context) {
    auto& shared = *static_cast<Meeting*>(context);
    ++shared.arrived;
    // Bounds the wait, so a pool that stops growing makes the test fail instead of hang.
    const long long bound = Thread::GetTickCount() + 20000;
    while (shared.arrived < kTimers && Thread::GetTickCount() < bound) Thread::Sleep(1);
    // Calls that gave up at the bound are left out here but still raise ended, so the test's own
    // loop finishes either way.
    if (shared.arrived >= kTimers) ++shared.metAll;
    ++shared.ended;
  };
  std::vector<std::unique_ptr<Timer>> timers;
  for (int i = 0; i < kTimers; ++i) {
    timers.push_back(std::make_unique<Timer>(5, false, &meeting, meet));
    ASSERT_TRUE(timers.back()->Start().IsOK());
  }
  while (meeting.ended < kTimers) Thread::Sleep(5);
  for (auto& timer : timers) EXPECT_TRUE(timer->Cancel().IsOK());
  EXPECT_EQ(meeting.metAll.load(), kTimers) << "calls that waited for a thread of the pool";
}

TEST(Timer, DestroyedWhileArmedMakesNoMoreCalls) {
  Calls calls;
  calls.sleepMs = 50;
  {
    // The block ends without a Cancel, at a moment when one call has finished and another runs, so
    // the destructor has to do the waiting.
    Timer timer(5, true, &calls, Record);
    ASSERT_TRUE(timer.Start().IsOK());
    while (calls.count < 1 || calls.running == 0) Thread::Sleep(1);
  }
  EXPECT_EQ(calls.running.load(), 0) << "the destructor waits for a running call";
  const int atEnd = calls.count;
  Thread::Sleep(150);
  EXPECT_EQ(calls.count.load(), atEnd);
}

// When each call of one timer began.
struct CallTimes {
  // Calls of a periodic timer can overlap, and a vector takes no unguarded concurrent push_back.
  std::mutex mutex;
  std::vector<long long> at;
};

void NoteTime(void* context) {
  auto& times = *static_cast<CallTimes*>(context);
  // Taken before the lock: time spent waiting for the mutex would make an early call look
  // punctual.
  const long long now = Thread::GetTickCountMicro();
  const std::lock_guard<std::mutex> hold(times.mutex);
  times.at.push_back(now);
}

// No call comes early, however the queue hands its calls on. The k-th call
// of a timer is due k periods after its start.
TEST(Timer, NoCallBeforeItIsDue) {
  constexpr int kTimers = 60;
  std::vector<std::unique_ptr<CallTimes>> times;
  std::vector<std::unique_ptr<Timer>> timers;
  std::vector<long long> started;
  for (int i = 0; i < kTimers; ++i) {
    times.push_back(std::make_unique<CallTimes>());
    // Periods of 1 to 5 ms, periodic for even i: timer 7 gets 1 + 7 % 5 = 3 ms and calls once.
    timers.push_back(std::make_unique<Timer>(static_cast<unsigned int>(1 + i % 5), i % 2 == 0,
                                             times.back().get(), NoteTime));
  }
  for (auto& timer : timers) {
    started.push_back(Thread::GetTickCountMicro());
    ASSERT_TRUE(timer->Start().IsOK());
  }
  Thread::Sleep(60);
  for (auto& timer : timers) EXPECT_TRUE(timer->Cancel().IsOK());
  for (int i = 0; i < kTimers; ++i) {
    const long long periodMicro = 1000LL * (1 + i % 5);
    // Read without the mutex: the timer was cancelled above, so no call writes to it now.
    const std::vector<long long>& at = times[static_cast<size_t>(i)]->at;
    EXPECT_FALSE(at.empty()) << i;
    // Timer 12 has a period of 3 ms, so its call at index 1 may not begin before 2 * 3000 = 6000
    // microseconds after the start.
    for (size_t call = 0; call < at.size(); ++call) {
      EXPECT_GE(at[call] - started[static_cast<size_t>(i)],
                static_cast<long long>(call + 1) * periodMicro)
          << "timer " << i << ", call " << call;
    }
  }
}

// A Cancel that comes shortly before a call is due withdraws it: each
// Cancel comes about a millisecond after the Start of a timer of a few
// milliseconds.
TEST(Timer, CancelledBeforeItIsDueMakesNoCall) {
  constexpr int kTimers = 60;
  std::vector<std::unique_ptr<Calls>> calls;
  std::vector<int> atCancel;
  for (int i = 0; i < kTimers; ++i) {
    calls.push_back(std::make_unique<Calls>());
    Timer timer(static_cast<unsigned int>(2 + i % 3), i % 2 == 0, calls.back().get(), Record);
    ASSERT_TRUE(timer.Start().IsOK());
    Thread::Sleep(1);
    EXPECT_TRUE(timer.Cancel().IsOK());
    // Kept instead of expecting 0: Sleep(1) may last longer than the 2 to 4 ms period, and then a
    // call has rightly been made.
    atCancel.push_back(calls.back()->count.load());
  }
  Thread::Sleep(30);
  for (int i = 0; i < kTimers; ++i) {
    EXPECT_EQ(calls[static_cast<size_t>(i)]->count.load(), atCancel[static_cast<size_t>(i)]) << i;
  }
}

TEST(Timer, HundredsAtOnce) {
  constexpr int kTimers = 300;
  std::vector<std::unique_ptr<Calls>> calls;
  std::vector<std::unique_ptr<Timer>> timers;
  for (int i = 0; i < kTimers; ++i) {
    calls.push_back(std::make_unique<Calls>());
    const bool periodic = i % 3 == 0;
    timers.push_back(std::make_unique<Timer>(static_cast<unsigned int>(1 + i % 40), periodic,
                                             calls.back().get(), Record));
  }
  for (auto& timer : timers) ASSERT_TRUE(timer->Start().IsOK());
  // Each timer has called at least once before any is destroyed, so the exact counts below don't
  // depend on timing.
  for (auto& made : calls) EXPECT_TRUE(made->first.Wait());
  // Half of them go while the others keep calling.
  for (int i = 0; i < kTimers; i += 2) timers[static_cast<size_t>(i)].reset();
  Thread::Sleep(50);
  for (auto& timer : timers) {
    // The even entries were reset above and hold null.
    if (timer != nullptr) {
      EXPECT_TRUE(timer->Cancel().IsOK());
    }
  }
  for (int i = 0; i < kTimers; ++i) {
    const Calls& made = *calls[static_cast<size_t>(i)];
    EXPECT_EQ(made.context.load(), &made) << i;
    // Exact for the one-shot timers; the periodic ones, with i divisible by 3, call as often as
    // time allows.
    if (i % 3 != 0) {
      EXPECT_EQ(made.count.load(), 1) << i;
    }
  }
}

}  // namespace
