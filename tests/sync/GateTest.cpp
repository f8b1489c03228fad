// Gate and RWLock between the threads of one process.
#include <ReZididAzi/Gate.h>
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "Signal.h"

namespace {

using ReZididAzi::Gate;
using ReZididAzi::RWLock;
using rztest::Signal;

// Runs `take` on a thread of its own, then holds until told to let go, then
// runs `give`.
class HoldingThread {
 public:
  // Both callables run on the same thread, so a lock is given back by the thread that took it.
  // They usually refer to a lock of the test, which must be declared before this object.
  HoldingThread(std::function<void()> take, std::function<void()> give)
      : mThread([this, take = std::move(take), give = std::move(give)] {
          take();
          mHeld.Set();
          mLetGo.Wait();
          give();
        }) {}
  // Ends the thread also when a failed ASSERT leaves the test early. The lock must be obtainable
  // by then, since a `take` that stays blocked would hold up the join.
  ~HoldingThread() {
    LetGo();
  }
  HoldingThread(const HoldingThread&) = delete;
  HoldingThread& operator=(const HoldingThread&) = delete;

  // Whether the thread got past `take`.
  bool Held(std::chrono::milliseconds bound = rztest::kGenerousBound) const {
    return mHeld.Wait(bound);
  }
  bool HeldYet() const {
    return mHeld.IsSet();
  }
  // Returns only after `give` has run, so the lock is free of this thread afterwards. May be
  // called again, as the destructor does: the thread is then no longer joinable and nothing is
  // left to do.
  void LetGo() {
    mLetGo.Set();
    if (mThread.joinable()) mThread.join();
  }

 private:
  Signal mHeld;
  Signal mLetGo;
  // Declared last, so that both signals exist before the thread uses them.
  std::thread mThread;
};

TEST(Gate, RecursiveHoldEndsWithTheLastUnlock) {
  Gate gate;
  gate.Lock();
  // The same thread locks twice without blocking and then owes two Unlocks; the other thread gets
  // in only after the second.
  gate.Lock();
  HoldingThread other([&] { gate.Lock(); }, [&] { gate.Unlock(); });
  rztest::LetOthersRun();
  EXPECT_FALSE(other.HeldYet());

  gate.Unlock();
  rztest::LetOthersRun();
  EXPECT_FALSE(other.HeldYet()) << "one level is still held";

  gate.Unlock();
  EXPECT_TRUE(other.Held());
}

TEST(RWLock, BlockingOperationsAnswerTrue) {
  RWLock lock;
  EXPECT_TRUE(lock.AcquireRead());
  EXPECT_TRUE(lock.ReleaseRead());
  EXPECT_TRUE(lock.AcquireWrite());
  EXPECT_TRUE(lock.ReleaseWrite());
  EXPECT_TRUE(lock.TryAcquireRead());
  EXPECT_TRUE(lock.ReleaseRead());
  EXPECT_TRUE(lock.TryAcquireWrite());
  EXPECT_TRUE(lock.ReleaseWrite());
}

TEST(RWLock, ReadersShare) {
  RWLock lock;
  HoldingThread reader([&] { lock.AcquireRead(); }, [&] { lock.ReleaseRead(); });
  ASSERT_TRUE(reader.Held());
  HoldingThread secondReader([&] { lock.AcquireRead(); }, [&] { lock.ReleaseRead(); });
  EXPECT_TRUE(secondReader.Held()) << "a reader does not wait for readers";

  EXPECT_TRUE(lock.TryAcquireRead());
  EXPECT_TRUE(lock.ReleaseRead());
  // Refused because the two other threads still hold their reads; this thread's own was given back
  // just above.
  EXPECT_FALSE(lock.TryAcquireWrite());
}

TEST(RWLock, AWriterExcludesEveryone) {
  RWLock lock;
  HoldingThread writer([&] { lock.AcquireWrite(); }, [&] { lock.ReleaseWrite(); });
  ASSERT_TRUE(writer.Held());
  // Tried from the test's thread, as the writer holds the lock on its own.
  EXPECT_FALSE(lock.TryAcquireRead());
  EXPECT_FALSE(lock.TryAcquireWrite());

  HoldingThread reader([&] { lock.AcquireRead(); }, [&] { lock.ReleaseRead(); });
  rztest::LetOthersRun();
  EXPECT_FALSE(reader.HeldYet());
  writer.LetGo();
  EXPECT_TRUE(reader.Held());
}

TEST(RWLock, AWriterWaitsForTheReaders) {
  RWLock lock;
  HoldingThread reader([&] { lock.AcquireRead(); }, [&] { lock.ReleaseRead(); });
  ASSERT_TRUE(reader.Held());
  HoldingThread writer([&] { lock.AcquireWrite(); }, [&] { lock.ReleaseWrite(); });
  rztest::LetOthersRun();
  EXPECT_FALSE(writer.HeldYet());
  reader.LetGo();
  EXPECT_TRUE(writer.Held());
  // The write lock has passed to the other thread, so this is refused until LetGo has joined it.
  EXPECT_FALSE(lock.TryAcquireWrite());
  writer.LetGo();
  EXPECT_TRUE(lock.TryAcquireWrite());
  EXPECT_TRUE(lock.ReleaseWrite());
}

// A waiting writer holds back new readers, so that readers cannot starve it.
TEST(RWLock, AWaitingWriterHoldsBackNewReaders) {
  RWLock lock;
  HoldingThread reader([&] { lock.AcquireRead(); }, [&] { lock.ReleaseRead(); });
  ASSERT_TRUE(reader.Held());
  HoldingThread writer([&] { lock.AcquireWrite(); }, [&] { lock.ReleaseWrite(); });
  // Once the writer waits, a new reader is refused.
  const auto giveUp = std::chrono::steady_clock::now() + rztest::kGenerousBound;
  bool refused = false;
  while (!refused && std::chrono::steady_clock::now() < giveUp) {
    refused = !lock.TryAcquireRead();
    // The writer was not waiting yet. This read must be given back, or the test's own thread would
    // keep the writer out.
    if (!refused) lock.ReleaseRead();
    rztest::LetOthersRun();
  }
  EXPECT_TRUE(refused);
  // The first reader still holds the lock, so the refusal came from a writer that waits, not from
  // one that got in.
  EXPECT_FALSE(writer.HeldYet());
  reader.LetGo();
  EXPECT_TRUE(writer.Held());
}

}  // namespace
