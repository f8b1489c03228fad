// Event and Semaphore within one process.
#include <ReZididAzi/Event.h>
#include <ReZididAzi/Mutex.h>
#include <ReZididAzi/Thread.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "BlockedWait.h"
#include "RecordingSink.h"
#include "Signal.h"

namespace {

using ReZididAzi::Event;
using ReZididAzi::Result;
using ReZididAzi::Semaphore;
using rztest::Signal;

// As the timeout of Wait_ms, the largest 32-bit value. The waits given it are expected to end
// through a Set or a Release, not with TIMEOUT.
constexpr unsigned int kNoLimit = 0xFFFFFFFF;

// The process id keeps test processes running at once apart, and the counter keeps calls within
// one process apart, so no test meets another's named object. In process 4120 the third call, with
// "life", gives "rztest.semaphore.4120.2.life".
std::string UniqueName(const std::string& what) {
  static std::atomic<int> counter{0};
  return "rztest.semaphore." + std::to_string(getpid()) + "." + std::to_string(counter++) + "." +
         what;
}

// Waits on another thread and tells when the wait returned.
class Waiter {
 public:
  // The callable is copied into the thread, but what it captured by reference is not. Declare a
  // Waiter after the object it waits on, so that the Waiter is destroyed, and its thread joined,
  // first.
  template <typename Wait>
  explicit Waiter(Wait wait)
      : mThread([this, wait] {
          // The result is stored before the signal is set, so whoever sees Done() answer true
          // finds mResult complete.
          mResult = wait();
          mDone.Set();
        }) {}
  // The join has no bound: a test must see to it that the wait ends, if need be by one more
  // release, or it stops here.
  ~Waiter() {
    mThread.join();
  }
  // The running thread holds `this`, so the object must stay where it was built. That is why the
  // tests keep several waiters through unique_ptr in a vector.
  Waiter(const Waiter&) = delete;
  Waiter& operator=(const Waiter&) = delete;

  bool Done(std::chrono::milliseconds bound = rztest::kGenerousBound) const {
    return mDone.Wait(bound);
  }
  bool DoneYet() const {
    return mDone.IsSet();
  }
  // To be read only after Done() or DoneYet() answered true; before that the thread may still be
  // writing the result, and no lock guards it.
  const Result& Returned() const {
    return mResult;
  }

 private:
  Signal mDone;
  Result mResult;
  // Declared last so that mDone and mResult are constructed before the thread that uses them
  // starts.
  std::thread mThread;
};

TEST(Event, StartsNotSignalledAndTimesOutWithoutRecord) {
  for (const bool manual : {false, true}) {
    Event event(manual);
    // Made after the event, so only what is logged from here on counts. Records() is not filtered:
    // any record at all, whatever its category, fails the test.
    const rztest::RecordingSink sink;
    for (const unsigned int timeout : {0u, 1u, 30u}) {
      const Result result = event.Wait_ms(timeout);
      EXPECT_EQ(result.GetCode(), ReZididAzi::TIMEOUT) << manual << " " << timeout;
      // A timeout is an ordinary outcome and carries no text, unlike the failed waits on a
      // semaphore that is not valid, further down.
      EXPECT_EQ(result.GetDescription(), nullptr);
    }
    EXPECT_TRUE(sink.Records().empty());
  }
}

TEST(Event, AutomaticResetLetsOneWaitSucceedPerSet) {
  Event event(false);
  EXPECT_TRUE(event.Set().IsOK());
  // With nobody waiting, a second Set adds nothing to the first: of the two zero-timeout waits
  // below, one succeeds and the next times out.
  EXPECT_TRUE(event.Set().IsOK()) << "already signalled";
  EXPECT_TRUE(event.Wait_ms(0).IsOK());
  EXPECT_EQ(event.Wait_ms(0).GetCode(), ReZididAzi::TIMEOUT) << "the first wait consumed it";

  Waiter first([&] { return event.Wait(); });
  Waiter second([&] { return event.Wait_ms(kNoLimit); });
  rztest::LetOthersRun();
  EXPECT_TRUE(event.Set().IsOK());
  const auto bound = std::chrono::steady_clock::now() + rztest::kGenerousBound;
  // Ends as soon as either waiter has returned, or at the bound so that a lost Set shows as a
  // failure and not as a hang.
  while (!first.DoneYet() && !second.DoneYet() && std::chrono::steady_clock::now() < bound) {
    std::this_thread::yield();
  }
  // Gives the other waiter time to return wrongly too; without this pause a Set that released both
  // could go unnoticed.
  rztest::LetOthersRun();
  EXPECT_NE(first.DoneYet(), second.DoneYet()) << "exactly one of two waits succeeds";
  // Frees the waiter that is still blocked. Its wait has no limit, so its destructor could not
  // join without this.
  EXPECT_TRUE(event.Set().IsOK());
  EXPECT_TRUE(first.Done());
  EXPECT_TRUE(second.Done());
  EXPECT_TRUE(first.Returned().IsOK());
  EXPECT_TRUE(second.Returned().IsOK());
}

// Sets that follow each other before a woken waiter runs release one waiter
// each: none is lost by finding the event still signalled from the last.
TEST(Event, AutomaticResetSetsInARowReleaseAsManyWaiters) {
  Event event(false);
  std::vector<std::unique_ptr<Waiter>> waiters;
  for (int i = 0; i < 4; ++i) {
    waiters.push_back(std::make_unique<Waiter>([&] { return event.Wait_ms(kNoLimit); }));
  }
  rztest::LetOthersRun();
  // No pause between the Sets, so a later one may come before the waiter woken by an earlier one
  // has run. Were a Set no more than raising a flag, four of them could merge into one and leave
  // waiters asleep.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(event.Set().IsOK());
  for (const auto& waiter : waiters) {
    EXPECT_TRUE(waiter->Done()) << "a Set was lost";
    EXPECT_TRUE(waiter->Returned().IsOK());
  }
  EXPECT_EQ(event.Wait_ms(0).GetCode(), ReZididAzi::TIMEOUT) << "every Set found its waiter";
}

// A Reset right after a Set takes nothing back from the waiters it released.
TEST(Event, ManualResetRightAfterSetStillReleasesTheWaiters) {
  Event event(true);
  std::vector<std::unique_ptr<Waiter>> waiters;
  for (int i = 0; i < 4; ++i) {
    waiters.push_back(std::make_unique<Waiter>([&] { return event.Wait_ms(60000); }));
  }
  rztest::LetOthersRun();
  EXPECT_TRUE(event.Set().IsOK());
  // Comes while the woken waiters may not have run yet. A waiter that merely looked at the event's
  // state again on waking would find it reset and go back to sleep.
  EXPECT_TRUE(event.Reset().IsOK());
  for (const auto& waiter : waiters) {
    EXPECT_TRUE(waiter->Done()) << "a waiter released by Set slept on";
    EXPECT_TRUE(waiter->Returned().IsOK());
  }
  EXPECT_EQ(event.Wait_ms(0).GetCode(), ReZididAzi::TIMEOUT);
}

TEST(Event, ManualResetReleasesEveryWaiterUntilReset) {
  Event event(true);
  std::vector<std::unique_ptr<Waiter>> waiters;
  for (int i = 0; i < 4; ++i)
    waiters.push_back(std::make_unique<Waiter>([&] { return event.Wait_ms(60000); }));
  rztest::LetOthersRun();
  // Shows that the waiters were held by the event, so that their return below is the work of Set.
  for (const auto& waiter : waiters) EXPECT_FALSE(waiter->DoneYet());
  EXPECT_TRUE(event.Set().IsOK());
  for (const auto& waiter : waiters) {
    EXPECT_TRUE(waiter->Done());
    EXPECT_TRUE(waiter->Returned().IsOK());
  }
  // Neither wait uses up the signal of a manual-reset event, so the second one succeeds as well,
  // until Reset.
  EXPECT_TRUE(event.Wait().IsOK());
  EXPECT_TRUE(event.Wait_ms(0).IsOK()) << "stays signalled";
  EXPECT_TRUE(event.Reset().IsOK());
  EXPECT_TRUE(event.Reset().IsOK()) << "already reset";
  EXPECT_EQ(event.Wait_ms(0).GetCode(), ReZididAzi::TIMEOUT);
}

TEST(Event, TimedWaitEndsWhenSetFromAnotherThread) {
  Event event(false);
  Waiter waiter([&] { return event.Wait_ms(60000); });
  rztest::LetOthersRun();
  EXPECT_FALSE(waiter.DoneYet());
  EXPECT_TRUE(event.Set().IsOK());
  EXPECT_TRUE(waiter.Done());
  EXPECT_TRUE(waiter.Returned().IsOK());
  // The waiter used up the one Set, so the automatic-reset event is not signalled any more.
  EXPECT_EQ(event.Wait_ms(0).GetCode(), ReZididAzi::TIMEOUT);
}

// What hands one release to one waiter: an automatic-reset event, or a
// semaphore, unnamed or named.
struct OneRelease {
  const char* what;
  // True when the release was accepted. Semaphore::Release answers the other way round, true when
  // it refused, hence the negation in OneReleaseKinds.
  std::function<bool()> give;
  std::function<Result(unsigned int)> wait;
};

// The callables refer to the three objects and do not own them, so the objects must outlive the
// returned list.
std::vector<OneRelease> OneReleaseKinds(Event& event, Semaphore& unnamed, Semaphore& named) {
  return {
      {"automatic event", [&] { return event.Set().IsOK(); },
       [&](unsigned int ms) { return event.Wait_ms(ms); }},
      {"semaphore", [&] { return !unnamed.Release(); },
       [&](unsigned int ms) { return unnamed.Wait_ms(ms); }},
      {"named semaphore", [&] { return !named.Release(); },
       [&](unsigned int ms) { return named.Wait_ms(ms); }},
  };
}

// A release given while a thread is blocked in a wait is that thread's: a
// caller that comes after the release, even one that only tests, does not
// take it first.
TEST(OneRelease, GoesToTheWaiterAlreadyBlocked) {
  Event event(false);
  Semaphore unnamed(0, 1, nullptr);
  std::string name = UniqueName("handover");
  Semaphore named(0, 1, name.data());
  ASSERT_TRUE(unnamed.IsValid());
  ASSERT_TRUE(named.IsValid());
  for (const OneRelease& kind : OneReleaseKinds(event, unnamed, named)) {
    // A timeout of 0 only tests the object, while 50 makes the late caller a waiter itself, which
    // must not overtake the one that was blocked first.
    for (const unsigned int lateTimeout : {0u, 50u}) {
      std::atomic<unsigned long> waiterId{0};
      Waiter blocked([&] {
        // Stored before the wait begins, so that the test can watch this very thread until it
        // sleeps; 0 means that it has not got this far.
        waiterId = ReZididAzi::Thread::GetCurrentThreadID();
        return kind.wait(60000);
      });
      while (waiterId == 0) std::this_thread::yield();
      // Without this the release could come before the wait, and the late caller would then be
      // free to take it.
      ASSERT_TRUE(rztest::AwaitBlocked(waiterId)) << kind.what;
      ASSERT_TRUE(kind.give()) << kind.what;
      EXPECT_EQ(kind.wait(lateTimeout).GetCode(), ReZididAzi::TIMEOUT)
          << kind.what << ": a later caller (timeout " << lateTimeout << ") took the release";
      // Much shorter than the waiter's own 60000 ms, so a release that went astray is reported
      // here and not covered by the wait's own end.
      const bool handed = blocked.Done(std::chrono::milliseconds(5000));
      EXPECT_TRUE(handed) << kind.what << ": the blocked waiter was left waiting";
      if (!handed) kind.give();  // lets the waiter end
      EXPECT_TRUE(blocked.Done());
      EXPECT_TRUE(blocked.Returned().IsOK()) << kind.what;
    }
  }
}

// Releases given while several threads wait go to those threads, one each,
// and none is left over for a later caller.
TEST(OneRelease, EachOfSeveralBlockedWaitersGetsOne) {
  constexpr int kWaiters = 3;
  Event event(false);
  // The maximum equals the number of waiters, so all three releases fit even if no woken thread
  // has run in between.
  Semaphore unnamed(0, kWaiters, nullptr);
  std::string name = UniqueName("handovers");
  Semaphore named(0, kWaiters, name.data());
  for (const OneRelease& kind : OneReleaseKinds(event, unnamed, named)) {
    std::vector<std::unique_ptr<Waiter>> waiters;
    for (int i = 0; i < kWaiters; ++i) {
      // Lives for one round of the loop only, though the thread writes to it by reference. The
      // loop that waits for a value other than 0 makes sure that this single write is over before
      // `id` goes.
      std::atomic<unsigned long> id{0};
      waiters.push_back(std::make_unique<Waiter>([&] {
        id = ReZididAzi::Thread::GetCurrentThreadID();
        return kind.wait(60000);
      }));
      while (id == 0) std::this_thread::yield();
      ASSERT_TRUE(rztest::AwaitBlocked(id)) << kind.what;
    }
    for (int i = 0; i < kWaiters; ++i) {
      ASSERT_TRUE(kind.give()) << kind.what;
      // Checked after each release, not just the last: while other waiters are still blocked, a
      // late caller must not get the unit either.
      EXPECT_EQ(kind.wait(0).GetCode(), ReZididAzi::TIMEOUT) << kind.what << " after release " << i;
    }
    for (const auto& waiter : waiters) {
      const bool handed = waiter->Done(std::chrono::milliseconds(5000));
      EXPECT_TRUE(handed) << kind.what << ": a blocked waiter was left waiting";
      if (!handed) kind.give();  // lets the waiter end
      EXPECT_TRUE(waiter->Done());
      EXPECT_TRUE(waiter->Returned().IsOK()) << kind.what;
    }
  }
}

// One object of a kind that a release wakes a waiter of, made afresh.
class Released {
 public:
  // The test deletes the objects through unique_ptr<Released>, which needs a virtual destructor to
  // reach the Event or Semaphore inside.
  virtual ~Released() = default;
  virtual void Give() = 0;
  virtual Result Wait() = 0;
};

// Puts Event and Semaphore behind one interface, so that a single loop can run all four kinds. The
// object is a direct member and is destroyed together with the wrapper.
template <typename Object>
class ReleasedOf : public Released {
 public:
  template <typename... Arguments>
  explicit ReleasedOf(Arguments... arguments) : mObject(arguments...) {}
  void Give() override {
    // The branch not chosen is not instantiated, so Object needs only the one of Set and Release
    // that it has.
    if constexpr (std::is_same_v<Object, Event>) {
      mObject.Set();
    } else {
      mObject.Release();
    }
  }
  Result Wait() override {
    return mObject.Wait();
  }

 private:
  Object mObject;
};

// A thread that waits for completion and then frees the object is the
// common use of a one-shot signal: the object may go as soon as the wait
// has returned, while the Set or Release that woke it is still returning.
TEST(OneRelease, WaiterMayDestroyTheObjectOnceItsWaitReturned) {
  std::string name = UniqueName("freed");
  const std::vector<std::pair<const char*, std::function<std::unique_ptr<Released>()>>> kinds = {
      {"automatic event", [] { return std::make_unique<ReleasedOf<Event>>(false); }},
      {"manual event", [] { return std::make_unique<ReleasedOf<Event>>(true); }},
      {"semaphore", [] { return std::make_unique<ReleasedOf<Semaphore>>(0, 1, nullptr); }},
      {"named semaphore",
       [&] { return std::make_unique<ReleasedOf<Semaphore>>(0, 1, name.data()); }},
  };
  for (const auto& [what, make] : kinds) {
    std::atomic<Released*> handedOver{nullptr};
    std::atomic<bool> finished{false};
    std::thread releaser([&] {
      while (!finished) {
        // The exchange takes the pointer and leaves null, so each object is given exactly one
        // release. The releaser does not own it and must not touch it after Give, since it may be
        // gone by then.
        if (Released* const object = handedOver.exchange(nullptr); object != nullptr) {
          object->Give();
        } else {
          std::this_thread::yield();
        }
      }
    });
    // The moment in which the releaser is still inside Set or Release when the object is freed is
    // short, so it takes many rounds to meet it.
    for (int round = 0; round < 3000; ++round) {
      std::unique_ptr<Released> object = make();
      // From here the releaser may act, even before Wait is entered. The object is destroyed at
      // the end of this round, with no regard to whether Give has returned.
      handedOver = object.get();
      ASSERT_TRUE(object->Wait().IsOK()) << what;
    }
    finished = true;
    releaser.join();
  }
}

TEST(Semaphore, CountsUpToItsMaximum) {
  Semaphore semaphore(0, 1, nullptr);
  ASSERT_TRUE(semaphore.IsValid());
  EXPECT_EQ(semaphore.Wait_ms(0).GetCode(), ReZididAzi::TIMEOUT);
  // Release answers false when the unit was added and true when it was refused. Here the count
  // goes 0 to 1, back to 0, to 1 again, and the next Release is refused at the maximum of 1.
  EXPECT_FALSE(semaphore.Release());
  EXPECT_TRUE(semaphore.Wait_ms(0).IsOK());
  EXPECT_FALSE(semaphore.Release());
  EXPECT_TRUE(semaphore.Release()) << "would exceed the maximum";
  EXPECT_TRUE(semaphore.Wait().IsOK());
  EXPECT_EQ(semaphore.Wait_ms(20).GetCode(), ReZididAzi::TIMEOUT)
      << "the refused release added nothing";
}

TEST(Semaphore, InitialCountIsTakenUnitByUnit) {
  Semaphore semaphore(3, 5, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(semaphore.Wait_ms(0).IsOK()) << i;
  EXPECT_EQ(semaphore.Wait_ms(0).GetCode(), ReZididAzi::TIMEOUT);
  // The three waits brought the count from 3 to 0, so five releases fill it to the maximum of 5
  // and the sixth is refused.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(semaphore.Release()) << i;
  EXPECT_TRUE(semaphore.Release());
}

struct CountCase {
  unsigned long long initial;
  unsigned long long maximum;
  bool valid;
  int units;  // what a valid one holds at first
};

// GoogleTest finds this by argument-dependent lookup and prints the parameter with it, so it must
// stay in the namespace of CountCase.
void PrintTo(const CountCase& c, std::ostream* out) {
  *out << "initial " << c.initial << ", maximum " << c.maximum;
}

class SemaphoreCounts : public testing::TestWithParam<CountCase> {};

// The counts reach the platform as their low 32 bits, read as signed.
TEST_P(SemaphoreCounts, AreTakenAsSigned32Bits) {
  const CountCase& counts = GetParam();
  Semaphore semaphore(counts.initial, counts.maximum, nullptr);
  ASSERT_EQ(semaphore.IsValid(), counts.valid);
  if (!counts.valid) {
    // There is no count to try on a semaphore that is not valid: its Release reports failure, and
    // the case ends here.
    EXPECT_TRUE(semaphore.Release());
    return;
  }
  for (int i = 0; i < counts.units; ++i) EXPECT_TRUE(semaphore.Wait_ms(0).IsOK()) << i;
  EXPECT_EQ(semaphore.Wait_ms(0).GetCode(), ReZididAzi::TIMEOUT);
}

// A maximum must be at least 1 and the initial count between 0 and the maximum, both after the cut
// to 32 bits. So 0x100000001 counts as 1 and is accepted, 0x100000000 becomes 0 and 0x80000000
// becomes negative, which no maximum may be, and an initial 0xFFFFFFFF becomes -1.
INSTANTIATE_TEST_SUITE_P(
    Table, SemaphoreCounts,
    testing::Values(CountCase{0, 0, false, 0}, CountCase{1, 0, false, 0}, CountCase{2, 1, false, 0},
                    CountCase{0x100000001ULL, 1, true, 1}, CountCase{0, 0x100000001ULL, true, 0},
                    CountCase{0, 0x100000000ULL, false, 0}, CountCase{0, 0x80000000ULL, false, 0},
                    CountCase{0xFFFFFFFFULL, 5, false, 0}, CountCase{2, 0x7FFFFFFFULL, true, 2}));

TEST(Semaphore, NotValidOneFailsEveryOperationWithARecord) {
  Semaphore semaphore(0, 0, nullptr);
  ASSERT_FALSE(semaphore.IsValid());
  EXPECT_TRUE(semaphore.Release());
  const rztest::RecordingSink sink;
  // What the platform answers for a wait on no object.
#ifdef _WIN32
  const int missingObject = 6;  // ERROR_INVALID_HANDLE
#else
  const int missingObject = EINVAL;
#endif
  const std::string message = "Unexpected error 4294967295 " + std::to_string(missingObject) +
                              " when trying to wait for the event";
  // The untimed wait goes first, which fixes the order of the two records checked below. Both
  // carry the same message and differ in the function name.
  for (const bool timed : {false, true}) {
    const Result result = timed ? semaphore.Wait_ms(10) : semaphore.Wait();
    EXPECT_EQ(result.GetCode(), ReZididAzi::UNEXPECTED_EXCEPTION);
    ASSERT_NE(result.GetDescription(), nullptr);
    EXPECT_EQ(result.GetDescription(), message);
  }
  const std::vector<rztest::LogRecord> records = sink.WithMessage(message);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].function, "ReZididAzi::Semaphore::Wait");
  EXPECT_EQ(records[1].function, "ReZididAzi::Semaphore::Wait_ms");
  for (const rztest::LogRecord& record : records) {
    EXPECT_EQ(record.level, ReZididAzi::PRIORITY_ERROR);
    EXPECT_EQ(record.category, "ReZididAzi");
    // Only the file name is compared, as the directory in front of it depends on where the library
    // was built.
    EXPECT_EQ(std::filesystem::path(record.file).filename(), "Semaphore.cpp");
  }
}

TEST(Semaphore, WaiterBlocksUntilAUnitIsReleased) {
  Semaphore semaphore(0, 2, nullptr);
  Waiter untimed([&] { return semaphore.Wait(); });
  Waiter timed([&] { return semaphore.Wait_ms(60000); });
  rztest::LetOthersRun();
  EXPECT_FALSE(untimed.DoneYet());
  EXPECT_FALSE(timed.DoneYet());
  // Two units for two waiters: which of them gets which does not matter, and the last check shows
  // that none is left over.
  EXPECT_FALSE(semaphore.Release());
  EXPECT_FALSE(semaphore.Release());
  EXPECT_TRUE(untimed.Done());
  EXPECT_TRUE(timed.Done());
  EXPECT_TRUE(untimed.Returned().IsOK());
  EXPECT_TRUE(timed.Returned().IsOK());
  EXPECT_EQ(semaphore.Wait_ms(0).GetCode(), ReZididAzi::TIMEOUT);
}

TEST(Semaphore, UnitsAreNeitherLostNorMadeUnderContention) {
  constexpr int kThreads = 6;
  constexpr int kRounds = 3000;
  Semaphore semaphore(2, 2, nullptr);
  std::atomic<int> inside{0};
  std::atomic<int> most{0};
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        // Even rounds wait without limit and odd ones with a timeout, so both ways of waiting
        // compete for the same two units.
        if (!semaphore.Wait_ms(i % 2 == 0 ? kNoLimit : 60000).IsOK()) ++failures;
        const int now = ++inside;
        int seen = most.load();
        // Raises `most` to `now` unless it is already as high. A failed exchange reloads `seen`,
        // so the loop ends once another thread has stored a higher value.
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        // Must come before the Release. The other way round, the next thread could enter while
        // this one still counts, and `most` could reach 3 with no unit too many.
        --inside;
        if (semaphore.Release()) ++failures;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_LE(most.load(), 2);
  // All threads have given back what they took, so exactly the two initial units remain: a lost
  // one fails one of these two waits, an extra one the third.
  EXPECT_TRUE(semaphore.Wait_ms(0).IsOK());
  EXPECT_TRUE(semaphore.Wait_ms(0).IsOK());
  EXPECT_EQ(semaphore.Wait_ms(0).GetCode(), ReZididAzi::TIMEOUT);
}

TEST(Semaphore, NamedOnesOfOneNameShareTheCount) {
  std::string name = UniqueName("shared");
  Semaphore first(1, 2, name.data());
  // Joins the semaphore that exists already, so its own 0 and 7 have no effect. The count is 1 of
  // 2: the wait takes it to 0, two releases bring it to 2, and the third is refused.
  Semaphore second(0, 7, name.data());
  ASSERT_TRUE(first.IsValid());
  ASSERT_TRUE(second.IsValid());
  EXPECT_TRUE(second.Wait_ms(0).IsOK()) << "the unit of the first";
  EXPECT_EQ(first.Wait_ms(0).GetCode(), ReZididAzi::TIMEOUT);
  EXPECT_FALSE(second.Release());
  EXPECT_FALSE(first.Release());
  EXPECT_TRUE(second.Release()) << "the maximum of the first holds";
}

TEST(Semaphore, NamedOneLivesWithItsLastHolder) {
  std::string name = UniqueName("life");
  {
    Semaphore first(0, 1, name.data());
    ASSERT_TRUE(first.IsValid());
    // Leaves a count of 1 behind. Had the semaphore outlived its only holder, the wait on `again`
    // below would find that unit and succeed.
    EXPECT_FALSE(first.Release());
  }
  Semaphore again(0, 1, name.data());
  EXPECT_EQ(again.Wait_ms(0).GetCode(), ReZididAzi::TIMEOUT) << "made afresh";
}

TEST(Semaphore, NameOfAMutexIsNotASemaphore) {
  std::string name = UniqueName("kind");
  // Must stay alive while the semaphore is made, as it is what occupies the name.
  ReZididAzi::Mutex mutex(nullptr, name.c_str());
  ASSERT_TRUE(mutex.IsValid());
  const Semaphore semaphore(0, 1, name.data());
  EXPECT_FALSE(semaphore.IsValid());
}

TEST(Semaphore, EmptyNameMakesAnUnnamedOne) {
  char empty[] = "";
  Semaphore first(1, 1, empty);
  // Each has one unit of its own. If the two shared a count of 1, the second wait below would time
  // out.
  Semaphore second(1, 1, empty);
  EXPECT_TRUE(first.Wait_ms(0).IsOK());
  EXPECT_TRUE(second.Wait_ms(0).IsOK()) << "not shared";
}

}  // namespace
