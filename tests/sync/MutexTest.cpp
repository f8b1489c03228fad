// Mutex and LockScope within one process.
#include <ReZididAzi/Mutex.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "NamedMutexSupport.h"
#include "Signal.h"

namespace {

using ReZididAzi::LockScope;
using ReZididAzi::Mutex;
using ReZididAzi::Result;
using rztest::Signal;

using rztest::UniqueMutexName;

// Holds a mutex on a thread of its own until told to let go.
class Holder {
 public:
  // Returns once the thread has made its depth waits, so the mutex is taken when a test goes on.
  // The mutex is kept by reference and must outlive the Holder.
  explicit Holder(Mutex& mutex, int depth = 1)
      : mThread([this, &mutex, depth] {
          // Each pass overwrites the result, so the last wait is the one that Waited() reports.
          for (int i = 0; i < depth; ++i) mWaited = mutex.Wait();
          mHeld.Set();
          mLetGo.Wait();
          // Released on the thread that took it, since another thread's release fails, and as
          // often as it was taken.
          for (int i = 0; i < depth; ++i) mutex.Release();
        }) {
    mHeld.Wait();
  }
  ~Holder() {
    LetGo();
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  // Runs a second time from the destructor when a test has already called it. The joinable check
  // is needed because joining a thread twice throws.
  void LetGo() {
    mLetGo.Set();
    if (mThread.joinable()) mThread.join();
  }
  // The thread writes the result before it sets mHeld, and the constructor waits for that, so it
  // can be read as soon as the Holder exists.
  const Result& Waited() const {
    return mWaited;
  }

 private:
  Signal mHeld;
  Signal mLetGo;
  Result mWaited;
  // Last member on purpose: the thread starts during construction and uses the signals and the
  // result at once.
  std::thread mThread;
};

// What another thread sees when it tests the mutex once.
unsigned int ProbeFromAnotherThread(Mutex& mutex) {
  unsigned int code = 0;
  // A thread of its own is needed because the mutex is recursive: the calling thread would get in
  // again even while it holds it. The join makes the code safe to read afterwards.
  std::thread([&] {
    const Result result = mutex.Wait_ms(0);
    code = result.GetCode();
    // Gives the mutex back, so that a probe of a free mutex leaves it free.
    if (result.IsOK()) mutex.Release();
  }).join();
  return code;
}

// Four waits take four levels. After each of the first three releases the mutex is still held, the
// fourth frees it, and a fifth must fail.
TEST(Mutex, IsRecursiveAndReleasedAsOftenAsAcquired) {
  Mutex mutex;
  ASSERT_TRUE(mutex.IsValid());
  EXPECT_TRUE(mutex.Wait().IsOK());
  EXPECT_TRUE(mutex.Wait_ms(0).IsOK());
  EXPECT_TRUE(mutex.Wait_ms(50).IsOK());
  EXPECT_TRUE(mutex.Wait_ms(0xFFFFFFFF).IsOK());
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(mutex.Release());
    EXPECT_EQ(ProbeFromAnotherThread(mutex), ReZididAzi::TIMEOUT);
  }
  EXPECT_FALSE(mutex.Release());
  EXPECT_EQ(ProbeFromAnotherThread(mutex), ReZididAzi::OK);
  // Release returns true on failure, here because no level is left.
  EXPECT_TRUE(mutex.Release()) << "one release more than acquired";
}

TEST(Mutex, ReleaseWithoutOwnershipFails) {
  Mutex mutex;
  EXPECT_TRUE(mutex.Release()) << "free mutex";

  Holder holder(mutex);
  // Called on the test's thread while the Holder's thread owns the mutex. The failed release must
  // not take away the holder's level, which the next line checks.
  EXPECT_TRUE(mutex.Release()) << "held by another thread";
  EXPECT_EQ(ProbeFromAnotherThread(mutex), ReZididAzi::TIMEOUT) << "the holder still holds it";
}

TEST(Mutex, TimesOutWhileAnotherThreadHolds) {
  Mutex mutex;
  Holder holder(mutex);
  // Zero tests once without waiting, the other values wait for a while; the outcome must be the
  // same.
  for (const unsigned int timeout : {0u, 1u, 30u}) {
    const Result result = mutex.Wait_ms(timeout);
    EXPECT_EQ(result.GetCode(), ReZididAzi::TIMEOUT) << timeout;
    // A timeout is an ordinary outcome and carries no description, unlike the failed waits in
    // FailedCreationShowsInEveryOperation.
    EXPECT_EQ(result.GetDescription(), nullptr) << timeout;
  }
  holder.LetGo();
  EXPECT_TRUE(mutex.Wait_ms(0).IsOK());
  EXPECT_FALSE(mutex.Release());
}

// The limit of a minute is far longer than the test needs, so an OK shows that the release woke
// the waiter and not that time ran out.
TEST(Mutex, TimedWaitGetsTheMutexOnceReleased) {
  Mutex mutex;
  Holder holder(mutex);
  Result result;
  Signal done;
  std::thread waiter([&] {
    result = mutex.Wait_ms(60000);
    done.Set();
  });
  // Gives the waiter time to block before the test checks that it has not finished.
  rztest::LetOthersRun();
  EXPECT_FALSE(done.IsSet());
  holder.LetGo();
  EXPECT_TRUE(done.Wait());
  waiter.join();
  EXPECT_TRUE(result.IsOK());
  EXPECT_TRUE(mutex.Release()) << "owned by the thread that waited, which has ended";
}

TEST(Mutex, ThreadThatEndedWhileHoldingIsRecovered) {
  Mutex mutex;
  // Held twice: the recovered mutex starts again at one level.
  std::thread([&] {
    mutex.Wait();
    mutex.Wait();
  }).join();

  EXPECT_TRUE(mutex.Wait().IsOK());
  EXPECT_EQ(ProbeFromAnotherThread(mutex), ReZididAzi::TIMEOUT) << "the recovering thread owns it";
  // One release is enough although the ended thread had taken two levels: recovery does not
  // inherit its count.
  EXPECT_FALSE(mutex.Release());
  EXPECT_EQ(ProbeFromAnotherThread(mutex), ReZididAzi::OK);
}

TEST(Mutex, EveryWaitRecoversAnEndedOwner) {
  // A new mutex for each value, because a recovered one no longer has an ended owner.
  for (const unsigned int timeout : {0u, 40u, 0xFFFFFFFFu}) {
    Mutex mutex;
    std::thread([&] { mutex.Wait(); }).join();
    EXPECT_TRUE(mutex.Wait_ms(timeout).IsOK()) << timeout;
    EXPECT_FALSE(mutex.Release()) << timeout;
  }
}

TEST(Mutex, DestroyingAnUnnamedMutexItHoldsLeavesTheThreadSound) {
  {
    // Destroyed at the end of the block while this thread still holds two levels of it.
    Mutex held;
    held.Wait();
    held.Wait();
  }
  // Other robust locks of this thread still work after the held one is gone.
  Mutex first;
  Mutex second;
  EXPECT_TRUE(first.Wait().IsOK());
  EXPECT_TRUE(second.Wait().IsOK());
  EXPECT_FALSE(first.Release());
  EXPECT_FALSE(second.Release());
}

// The flag is reset to false before each construction, so a true must come from the constructor. A
// null pointer in its place is accepted too.
TEST(MutexCreation, CreatedFlag) {
  bool created = false;
  const Mutex unnamed(&created);
  EXPECT_TRUE(created);
  EXPECT_TRUE(unnamed.IsValid());

  created = false;
  const Mutex emptyName(&created, "");
  EXPECT_TRUE(created) << "an empty name makes an unnamed mutex";

  const Mutex withoutFlag(nullptr, UniqueMutexName("noflag").c_str());
  EXPECT_TRUE(withoutFlag.IsValid());
}

// Both objects live in one process and are opened by one name. They must act as one lock: the
// second reports that it created nothing, and a hold taken through one is seen, counted and
// released through the other.
TEST(MutexCreation, TwoObjectsOfOneNameAreOneLock) {
  const std::string name = UniqueMutexName("twice");
  bool firstCreated = false;
  bool secondCreated = true;
  Mutex first(&firstCreated, name.c_str());
  Mutex second(&secondCreated, name.c_str());
  EXPECT_TRUE(firstCreated);
  EXPECT_FALSE(secondCreated);
  ASSERT_TRUE(first.IsValid());
  ASSERT_TRUE(second.IsValid());

  Holder holder(first);
  // The holder took it through the first object, yet the second one finds it taken.
  EXPECT_EQ(second.Wait_ms(0).GetCode(), ReZididAzi::TIMEOUT);
  EXPECT_TRUE(second.Release()) << "not the owner";
  holder.LetGo();

  // One owner and one count, whichever object each call goes through.
  EXPECT_TRUE(first.Wait().IsOK());
  EXPECT_TRUE(second.Wait_ms(0).IsOK());
  // Leaves one of the two levels, though the second object made the other wait. The release
  // through the second object then frees the mutex.
  EXPECT_FALSE(first.Release());
  EXPECT_EQ(ProbeFromAnotherThread(first), ReZididAzi::TIMEOUT);
  EXPECT_FALSE(second.Release());
  EXPECT_EQ(ProbeFromAnotherThread(first), ReZididAzi::OK);
}

// Unlike an unnamed mutex, a named one keeps its owner when an object of it is destroyed. The
// keeper holds the name open, and so can see the hold first in force and later abandoned.
TEST(MutexCreation, DestroyingANamedMutexItHoldsKeepsTheHold) {
  const std::string name = UniqueMutexName("destroyheld");
  Mutex keeper(nullptr, name.c_str());
  Signal destroyed;
  Signal finish;
  std::thread owner([&] {
    {
      Mutex mine(nullptr, name.c_str());
      mine.Wait();
    }
    // The owner stays alive until told to finish. Were it to end here, the keeper's test would
    // recover the mutex instead of timing out.
    destroyed.Set();
    finish.Wait();
  });
  ASSERT_TRUE(destroyed.Wait());
  EXPECT_EQ(keeper.Wait_ms(0).GetCode(), ReZididAzi::TIMEOUT);
  finish.Set();
  owner.join();
  // The owner ended while holding it: abandoned, recovered.
  EXPECT_TRUE(keeper.Wait().IsOK());
  EXPECT_FALSE(keeper.Release());
  // The kept hold outlives both objects; its name is left to this test.
  rztest::RemoveKeptName(name);
}

// A lock that the platform could not make: every wait fails as the
// platform's wait on a missing lock does.
TEST(MutexCreation, FailedCreationShowsInEveryOperation) {
  const std::string name = UniqueMutexName("blocked");
  bool created = true;
  // Made inside the block but used after it, hence the pointer: the name is blocked just during
  // construction.
  std::unique_ptr<Mutex> mutex;
  {
    const rztest::BlockedName blocked(name);
    mutex = std::make_unique<Mutex>(&created, name.c_str());
  }
  EXPECT_FALSE(created);
  EXPECT_FALSE(mutex->IsValid());
  const std::string expected = rztest::MissingLockDescription();
  // The four waits run while the list is built, before the first check. They cover the untimed
  // wait, a single test, a short limit and the largest value, and each must report the same
  // failure.
  for (const Result& result :
       {mutex->Wait(), mutex->Wait_ms(0), mutex->Wait_ms(10), mutex->Wait_ms(0xFFFFFFFF)}) {
    EXPECT_EQ(result.GetCode(), ReZididAzi::UNEXPECTED_EXCEPTION);
    ASSERT_NE(result.GetDescription(), nullptr);
    EXPECT_EQ(std::string(result.GetDescription()), expected);
  }
  EXPECT_TRUE(mutex->Release());
  // Zero means no limit for a scope, yet this returns: the wait fails at once instead of blocking.
  LockScope scope(*mutex, 0);
  EXPECT_FALSE(scope.IsLocked());
}

// LockScope

TEST(LockScope, HoldsForItsScope) {
  Mutex mutex;
  {
    const LockScope byReference(mutex, 0);
    EXPECT_TRUE(byReference.IsLocked());
    EXPECT_EQ(ProbeFromAnotherThread(mutex), ReZididAzi::TIMEOUT);
  }
  EXPECT_EQ(ProbeFromAnotherThread(mutex), ReZididAzi::OK);
  {
    const LockScope byPointer(&mutex, 100);
    EXPECT_TRUE(byPointer.IsLocked());
    EXPECT_EQ(ProbeFromAnotherThread(mutex), ReZididAzi::TIMEOUT);
  }
  EXPECT_EQ(ProbeFromAnotherThread(mutex), ReZididAzi::OK);
}

// 0 and 0xFFFFFFFF both wait without limit; neither is a single test.
class LockScopeWithoutLimit : public testing::TestWithParam<unsigned int> {};

// The holder is in place before the waiter starts. A scope that treated its value as a single test
// would finish early with a timeout, and the check before LetGo would catch it.
TEST_P(LockScopeWithoutLimit, WaitsUntilTheHolderLetsGo) {
  Mutex mutex;
  Holder holder(mutex);
  Signal locked;
  bool isLocked = false;
  std::thread waiter([&] {
    LockScope scope(mutex, GetParam());
    // Copied out because the scope ends with the thread's function, before the test looks at it.
    isLocked = scope.IsLocked();
    locked.Set();
  });
  rztest::LetOthersRun();
  EXPECT_FALSE(locked.IsSet());
  holder.LetGo();
  EXPECT_TRUE(locked.Wait());
  waiter.join();
  EXPECT_TRUE(isLocked);
  EXPECT_EQ(ProbeFromAnotherThread(mutex), ReZididAzi::OK) << "the scope released it";
}

INSTANTIATE_TEST_SUITE_P(Timeouts, LockScopeWithoutLimit, testing::Values(0u, 0xFFFFFFFFu));

// A scope that timed out owns nothing, so neither Unlock nor its destructor may disturb the real
// holder.
TEST(LockScope, TimedOutScopeDoesNotHoldNorRelease) {
  Mutex mutex;
  Holder holder(mutex);
  {
    LockScope scope(mutex, 20);
    EXPECT_FALSE(scope.IsLocked());
    scope.Unlock();  // not the owner: the release fails, nothing changes
    EXPECT_FALSE(scope.IsLocked());
  }
  // Checked after the block, so that the destructor of the scope has run as well.
  EXPECT_EQ(mutex.Wait_ms(0).GetCode(), ReZididAzi::TIMEOUT) << "the holder still holds it";
}

// The inner scope takes a second level on the same thread and gives up just that one at its end.
TEST(LockScope, NestedScopesBothHold) {
  Mutex mutex;
  {
    const LockScope outer(mutex, 0);
    {
      const LockScope inner(mutex, 0);
      EXPECT_TRUE(outer.IsLocked());
      EXPECT_TRUE(inner.IsLocked());
    }
    EXPECT_EQ(ProbeFromAnotherThread(mutex), ReZididAzi::TIMEOUT) << "outer still holds";
  }
  EXPECT_EQ(ProbeFromAnotherThread(mutex), ReZididAzi::OK);
}

// Unlock releases one level of the mutex without asking who took it. The two scopes take two
// levels; the first Unlock leaves one, the second leaves none.
TEST(LockScope, UnlockOfANonHoldingScopeGivesUpALevelOfAnother) {
  Mutex mutex;
  {
    const LockScope holding(mutex, 0);
    LockScope other(mutex, 0);
    other.Unlock();
    EXPECT_FALSE(other.IsLocked());
    EXPECT_EQ(ProbeFromAnotherThread(mutex), ReZididAzi::TIMEOUT);

    other.Unlock();  // releases the level that `holding` took
    EXPECT_FALSE(other.IsLocked());
    // IsLocked reports what the scope itself recorded, not the state of the mutex, so it stays
    // true after the level is gone.
    EXPECT_TRUE(holding.IsLocked()) << "the scope does not know";
    EXPECT_EQ(ProbeFromAnotherThread(mutex), ReZididAzi::OK);
  }
  // The holding scope's own release failed harmlessly; the mutex is free.
  EXPECT_EQ(ProbeFromAnotherThread(mutex), ReZididAzi::OK);
}

// One scope can be used again: Lock takes the mutex anew after Unlock. The scope is declared after
// the mutex, so its destructor runs while the mutex still exists.
TEST(LockScope, LockAgainAfterUnlock) {
  Mutex mutex;
  LockScope scope(mutex, 0);
  scope.Unlock();
  EXPECT_EQ(ProbeFromAnotherThread(mutex), ReZididAzi::OK);
  scope.Lock(0xFFFFFFFF);
  EXPECT_TRUE(scope.IsLocked());
  EXPECT_EQ(ProbeFromAnotherThread(mutex), ReZididAzi::TIMEOUT);
}

}  // namespace
