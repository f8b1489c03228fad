// Many threads contending on one Mutex through every way of taking it.
#include <ReZididAzi/Mutex.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using ReZididAzi::LockScope;
using ReZididAzi::Mutex;

constexpr int kThreads = 8;
constexpr int kRounds = 1500;

// Guarded by the mutex under test only: a lost update or a data race here
// means two holders at once.
struct Guarded {
  long counter = 0;
  int holders = 0;
};

// Updates the guarded data as a holder; returns false when another holder
// was inside at the same time.
bool UpdateAsHolder(Guarded& guarded) {
  const bool alone = ++guarded.holders == 1;
  ++guarded.counter;
  --guarded.holders;
  return alone;
}

struct Tally {
  long entries = 0;
  long timeouts = 0;
  bool exclusive = true;
};

void Contend(Mutex& mutex, Guarded& guarded, int seed, Tally& tally) {
  for (int round = 0; round < kRounds; ++round) {
    const int way = (round + seed) % 6;
    bool entered = false;
    switch (way) {
      case 0:
        entered = mutex.Wait().IsOK();
        if (entered) tally.exclusive &= UpdateAsHolder(guarded);
        if (entered) entered = !mutex.Release();
        break;
      case 1:
        entered = mutex.Wait_ms(0).IsOK();
        if (entered) tally.exclusive &= UpdateAsHolder(guarded);
        if (entered) entered = !mutex.Release();
        break;
      case 2:
        entered = mutex.Wait_ms(1 + static_cast<unsigned int>(round % 3)).IsOK();
        if (entered) tally.exclusive &= UpdateAsHolder(guarded);
        if (entered) entered = !mutex.Release();
        break;
      case 3: {
        const LockScope scope(mutex, 0);
        entered = scope.IsLocked();
        if (entered) tally.exclusive &= UpdateAsHolder(guarded);
        break;
      }
      case 4: {
        const LockScope scope(mutex, 0xFFFFFFFF);
        // Nested: the same thread takes it again without blocking.
        const LockScope nested(mutex, 5);
        entered = scope.IsLocked() && nested.IsLocked();
        if (entered) tally.exclusive &= UpdateAsHolder(guarded);
        break;
      }
      default: {
        const LockScope scope(mutex, 2);
        entered = scope.IsLocked();
        if (entered) tally.exclusive &= UpdateAsHolder(guarded);
        break;
      }
    }
    if (entered) {
      ++tally.entries;
    } else {
      ++tally.timeouts;
    }
  }
}

TEST(MutexStress, EveryHolderIsAlone) {
  Mutex mutex;
  Guarded guarded;
  std::vector<Tally> tallies(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] { Contend(mutex, guarded, i, tallies[i]); });
  }
  for (std::thread& thread : threads) thread.join();

  long entries = 0;
  long attempts = 0;
  for (const Tally& tally : tallies) {
    EXPECT_TRUE(tally.exclusive);
    entries += tally.entries;
    attempts += tally.entries + tally.timeouts;
  }
  EXPECT_EQ(attempts, long{kThreads} * kRounds);
  EXPECT_EQ(guarded.counter, entries);
  EXPECT_GT(entries, 0);
  EXPECT_TRUE(mutex.Wait_ms(0).IsOK()) << "nobody holds it any more";
  EXPECT_FALSE(mutex.Release());
}

}  // namespace
