// The threads blocked in a wait on one in-process event or semaphore, oldest
// first. A release that finds a blocked thread is handed to that thread, so
// that a caller that comes later cannot take it first (what the platform's
// objects do on Windows). Everything but the sleep runs with the owner's
// mutex held.
#ifndef REZIDIDAZI_SRC_PLATFORM_POSIX_WAITERQUEUE_H
#define REZIDIDAZI_SRC_PLATFORM_POSIX_WAITERQUEUE_H

#include <errno.h>
#include <time.h>

#include <cstdint>

#include "platform/WaitAnswer.h"
#include "platform/posix/Futex.h"
#include "platform/posix/MonotonicCondition.h"

namespace ReZididAzi::platform {

// One blocked thread, on its own stack.
struct BlockedWaiter {
  uint32_t handed = 0;  // futex word: 1 once a release is this waiter's
  BlockedWaiter* older = nullptr;
  BlockedWaiter* newer = nullptr;
};

class WaiterQueue {
 public:
  WaiterQueue() = default;
  WaiterQueue(const WaiterQueue&) = delete;
  WaiterQueue& operator=(const WaiterQueue&) = delete;

  void Append(BlockedWaiter& waiter);
  void Remove(BlockedWaiter& waiter);
  // Hands a release to the oldest waiter and wakes it; false when none
  // waits.
  bool HandToOldest();

 private:
  BlockedWaiter* mOldest = nullptr;
  BlockedWaiter* mNewest = nullptr;
};

// When a wait gives up: an absolute CLOCK_MONOTONIC time, or never.
struct WaitDeadline {
  bool limited;
  timespec at;

  static WaitDeadline After(unsigned int timeoutMs);
  const timespec* Get() const {
    return limited ? &at : nullptr;
  }
};

// Sleeps, without the owner's mutex, until a release is handed to `waiter`
// (0) or the deadline passes (ETIMEDOUT); any other errno when the call
// failed.
int SleepUntilHanded(BlockedWaiter& waiter, const WaitDeadline& deadline);

// Entered with `mutex` held and `waiter` appended to `queue`; returns with
// the mutex free and the waiter out of the queue. kAcquired when a release
// was handed to it (also one handed at the moment its time ran out);
// otherwise `leave()` runs with the mutex held once the waiter left.
template <typename Leave>
WaitAnswer AwaitHandOver(PlainMutex& mutex, WaiterQueue& queue, BlockedWaiter& waiter,
                         const WaitDeadline& deadline, Leave leave) {
  mutex.Unlock();
  const int error = SleepUntilHanded(waiter, deadline);
  // Also a waiter that was handed its release takes the mutex once: the
  // releaser holds it until it is done with the object, which the waiter
  // may destroy as soon as it returns.
  const MutexHold hold(mutex);
  if (LoadWord(waiter.handed) != 0) return kAcquiredAnswer;
  queue.Remove(waiter);
  leave();
  if (error == ETIMEDOUT) return kTimedOutAnswer;
  return WaitAnswer{WaitOutcome::kFailed, -1, static_cast<unsigned int>(error)};
}

inline WaitAnswer AwaitHandOver(PlainMutex& mutex, WaiterQueue& queue, BlockedWaiter& waiter,
                                const WaitDeadline& deadline) {
  return AwaitHandOver(mutex, queue, waiter, deadline, [] {});
}

}  // namespace ReZididAzi::platform

#endif
