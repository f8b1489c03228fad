// The sink registry under threads: dispatch while sinks come and go, the
// wait of a removal for running calls, and sinks that remove sinks from
// inside their Write on several threads at once.
#include <ReZididAzi/LogSink.h>
#include <ReZididAzi/Logger.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SinkTestSupport.h"

namespace {

using ReZididAzi::CONFIG_FROM_FILE;
using ReZididAzi::Logger;
using ReZididAzi::LogSink;
using ReZididAzi::PriorityLevel;
using rztest::IsRegistered;
using rztest::IsSinkTestRecord;
using rztest::LogToSinks;
using rztest::WaitUntil;

std::atomic<int> gViolations{0};

// A sink that checks it is called only while it is whole: registered as the
// last step of its constructor, removed as the first step of its destructor,
// its state word poisoned afterwards. A call outside that window counts as
// a violation; under AddressSanitizer a call after the memory is gone is a
// use after free as well. After each record it runs `after`, which may
// destroy this sink or others, or construct sinks.
class CheckedSink final : public LogSink {
 public:
  using After = std::function<void(CheckedSink* self)>;

  explicit CheckedSink(After after = nullptr)
      : LogSink(DeferRegistration{}),
        mPayload(std::make_unique<std::array<int, 8>>()),
        mAfter(std::move(after)) {
    mState.store(kAlive);
    Register();
  }
  ~CheckedSink() override {
    Unregister();
    mState.store(kDead);
  }
  CheckedSink(const CheckedSink&) = delete;
  CheckedSink& operator=(const CheckedSink&) = delete;

  void Write(PriorityLevel, const char*, unsigned int, const char*, const char* category,
             const char*) override {
    if (mState.load() != kAlive || (*mPayload)[0] != 0) gViolations.fetch_add(1);
    if (IsSinkTestRecord(category)) mCalls.fetch_add(1);
    if (!mAfter) return;
    // A copy: `after` may destroy this object, its own member included.
    const After after = mAfter;
    after(this);
  }

  int Calls() const {
    return mCalls.load();
  }

 private:
  static constexpr unsigned kAlive = 0xA11CE;
  static constexpr unsigned kDead = 0xDEAD;

  std::atomic<unsigned> mState{0};
  std::atomic<int> mCalls{0};
  const std::unique_ptr<std::array<int, 8>> mPayload;
  const After mAfter;
};

// Whoever takes the claim first destroys the sink: the sink itself from
// inside its Write, or the test when it tidies up.
struct Claim {
  std::atomic<bool> taken{false};
  bool Take() {
    return !taken.exchange(true);
  }
};

// Blocks the first record of the test's category on a flag, reporting that
// it is inside Write.
struct WriteGate {
  std::atomic<bool> entered{false};
  std::atomic<bool> open{false};
  std::atomic<bool> left{false};
};

class GatedSink final : public LogSink {
 public:
  explicit GatedSink(WriteGate& gate) : LogSink(DeferRegistration{}), mGate(gate) {
    Register();
  }
  ~GatedSink() override {
    Unregister();
  }

  void Write(PriorityLevel, const char*, unsigned int, const char*, const char* category,
             const char*) override {
    if (!IsSinkTestRecord(category) || mGate.entered.exchange(true)) return;
    WaitUntil([this] { return mGate.open.load(); });
    mGate.left.store(true);
  }

 private:
  WriteGate& mGate;
};

class CountingSink final : public LogSink {
 public:
  explicit CountingSink(std::atomic<int>& calls) : LogSink(DeferRegistration{}), mCalls(calls) {
    Register();
  }
  ~CountingSink() override {
    Unregister();
  }
  void Write(PriorityLevel, const char*, unsigned int, const char*, const char* category,
             const char*) override {
    if (IsSinkTestRecord(category)) mCalls.fetch_add(1);
  }

 private:
  std::atomic<int>& mCalls;
};

TEST(LogSinkThreads, DestructionWaitsForAWriteRunningOnAnotherThread) {
  WriteGate gate;
  auto* const sink = new GatedSink(gate);
  std::thread logging([] { LogToSinks("block"); });
  WaitUntil([&gate] { return gate.entered.load(); });

  std::atomic<bool> destroyed{false};
  std::thread destroying([sink, &destroyed] {
    delete sink;
    destroyed.store(true);
  });
  // Once the sink has left the list, the destructor is waiting for the call.
  WaitUntil([sink] { return !IsRegistered(sink); });
  EXPECT_FALSE(destroyed.load());
  EXPECT_FALSE(gate.left.load());

  gate.open.store(true);
  destroying.join();
  EXPECT_TRUE(gate.left.load());
  EXPECT_TRUE(destroyed.load());
  logging.join();
}

TEST(LogSinkThreads, RemovalDoesNotWaitForAWriteOfAnotherSink) {
  WriteGate gate;
  GatedSink first(gate);
  std::atomic<int> laterCalls{0};
  auto later = std::make_unique<CountingSink>(laterCalls);
  std::thread logging([] { LogToSinks("block"); });
  WaitUntil([&gate] { return gate.entered.load(); });

  // The dispatch has not reached `later` yet: destroying it must neither
  // wait for that dispatch nor let it call the destroyed sink.
  later.reset();
  gate.open.store(true);
  logging.join();
  EXPECT_EQ(laterCalls.load(), 0);
}

// Two threads, each inside the Write of its own sink, destroy their sinks at
// the same time. Each removal waits only for calls of the sink it removes,
// so neither waits for the other.
TEST(LogSinkThreads, SinksDestroyingThemselvesOnTwoThreadsDoNotWaitForEachOther) {
  struct Meeting {
    std::atomic<int> inside{0};
    std::atomic<int> destroyed{0};
  } meeting;

  // Destroys itself on the record named after it, once the other sink's
  // thread is inside that sink's Write too.
  class MeetingSink final : public LogSink {
   public:
    MeetingSink(std::string name, Meeting& meeting)
        : LogSink(DeferRegistration{}), mName(std::move(name)), mMeeting(meeting) {
      Register();
    }
    ~MeetingSink() override {
      Unregister();
      mMeeting.destroyed.fetch_add(1);
    }
    void Write(PriorityLevel, const char*, unsigned int, const char*, const char* category,
               const char* message) override {
      if (!IsSinkTestRecord(category) || mName != message) return;
      Meeting& meeting = mMeeting;
      meeting.inside.fetch_add(1);
      WaitUntil([&meeting] { return meeting.inside.load() == 2; });
      delete this;
    }

   private:
    const std::string mName;
    Meeting& mMeeting;
  };

  new MeetingSink("a", meeting);
  new MeetingSink("b", meeting);
  std::thread first([] { LogToSinks("a"); });
  std::thread second([] { LogToSinks("b"); });
  first.join();
  second.join();
  EXPECT_EQ(meeting.destroyed.load(), 2);
}

// Threads log while others construct and destroy sinks, and while sinks
// destroy themselves, destroy other sinks and construct sinks from inside
// their Write. A sink alive throughout receives every record; no sink is
// called outside its life.
TEST(LogSinkThreads, DispatchStaysSoundWhileSinksComeAndGo) {
  constexpr int kLoggers = 4;
  constexpr int kMinRecordsPerLogger = 500;
  constexpr int kChurners = 2;
  constexpr int kRoundsPerChurner = 500;
  constexpr std::size_t kSpawnLimit = 40;
  gViolations.store(0);

  std::mutex victimsMutex;
  std::deque<std::unique_ptr<CheckedSink>> victims;
  std::mutex spawnedMutex;
  std::vector<std::unique_ptr<CheckedSink>> spawned;
  std::mutex selfRemovingMutex;
  std::vector<std::pair<CheckedSink*, std::shared_ptr<Claim>>> selfRemoving;

  CheckedSink steady;
  // Destroys one waiting victim per record, from inside its Write.
  CheckedSink killer([&victimsMutex, &victims](CheckedSink*) {
    std::unique_ptr<CheckedSink> victim;
    {
      const std::lock_guard<std::mutex> hold(victimsMutex);
      if (victims.empty()) return;
      victim = std::move(victims.front());
      victims.pop_front();
    }
    victim.reset();
  });
  // Constructs sinks from inside its Write, up to a limit.
  CheckedSink spawning([&spawnedMutex, &spawned](CheckedSink*) {
    const std::lock_guard<std::mutex> hold(spawnedMutex);
    if (spawned.size() < kSpawnLimit) spawned.push_back(std::make_unique<CheckedSink>());
  });

  // The loggers go on until the churners are done, so that every change
  // of the registry meets dispatches under way.
  std::atomic<int> churnersLeft{kChurners};
  std::atomic<int> logged{0};
  std::vector<std::thread> threads;
  for (int index = 0; index < kLoggers; ++index) {
    threads.emplace_back([&churnersLeft, &logged] {
      const Logger logger(rztest::kSinkCategory, CONFIG_FROM_FILE);
      for (int record = 0; record < kMinRecordsPerLogger || churnersLeft.load() > 0; ++record) {
        LogToSinks(logger, "stress");
        logged.fetch_add(1);
      }
    });
  }
  for (int index = 0; index < kChurners; ++index) {
    threads.emplace_back([&, index] {
      for (int round = 0; round < kRoundsPerChurner; ++round) {
        auto passing = std::make_unique<CheckedSink>();
        std::this_thread::yield();
        passing.reset();
        if (round % 2 == index % 2) {
          const std::lock_guard<std::mutex> hold(victimsMutex);
          victims.push_back(std::make_unique<CheckedSink>());
        }
        if (round % 3 == index % 3) {
          auto claim = std::make_shared<Claim>();
          auto* const sink = new CheckedSink([claim](CheckedSink* self) {
            if (claim->Take()) delete self;
          });
          const std::lock_guard<std::mutex> hold(selfRemovingMutex);
          selfRemoving.emplace_back(sink, std::move(claim));
        }
      }
      churnersLeft.fetch_sub(1);
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (auto& [sink, claim] : selfRemoving) {
    if (claim->Take()) delete sink;
  }
  victims.clear();
  spawned.clear();
  EXPECT_EQ(gViolations.load(), 0);
  EXPECT_EQ(steady.Calls(), logged.load());
}

// A thread keeps its dispatch slot for its life, and the table keeps fewer
// slots than this many threads alive at once: the later ones take a slot per
// record. Their records still arrive, and a removal still waits for a Write
// that runs on one of them.
TEST(LogSinkThreads, ThreadsBeyondTheKeptSlotsDispatchAndAreWaitedFor) {
  constexpr int kResidents = 300;
  std::atomic<int> calls{0};
  CountingSink counting(calls);
  std::atomic<bool> leave{false};
  std::vector<std::thread> residents;
  for (int index = 0; index < kResidents; ++index) {
    residents.emplace_back([&leave] {
      LogToSinks("resident");
      WaitUntil([&leave] { return leave.load(); });
    });
  }
  WaitUntil([&calls] { return calls.load() == kResidents; });

  WriteGate gate;
  auto* const gated = new GatedSink(gate);
  std::thread logging([] { LogToSinks("block"); });
  WaitUntil([&gate] { return gate.entered.load(); });
  std::atomic<bool> destroyed{false};
  std::thread destroying([gated, &destroyed] {
    delete gated;
    destroyed.store(true);
  });
  WaitUntil([gated] { return !IsRegistered(gated); });
  EXPECT_FALSE(destroyed.load());
  gate.open.store(true);
  destroying.join();
  logging.join();
  EXPECT_TRUE(gate.left.load());

  leave.store(true);
  for (std::thread& thread : residents) thread.join();
  EXPECT_EQ(calls.load(), kResidents + 1);
}

// Threads that logged and ended leave their slots behind: a removal does not
// wait for them, and later threads, which may reuse an ended thread's slot,
// still reach every sink.
TEST(LogSinkThreads, EndedThreadsLeaveNothingToWaitFor) {
  constexpr int kThreads = 400;
  std::atomic<int> calls{0};
  auto counting = std::make_unique<CountingSink>(calls);
  for (int index = 0; index < kThreads; ++index) std::thread([] { LogToSinks("once"); }).join();
  EXPECT_EQ(calls.load(), kThreads);
  counting.reset();

  std::atomic<int> laterCalls{0};
  CountingSink later(laterCalls);
  std::thread([] { LogToSinks("later"); }).join();
  EXPECT_EQ(laterCalls.load(), 1);
}

}  // namespace
