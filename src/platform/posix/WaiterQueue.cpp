/*
 * Keeps blocked threads in a doubly linked list, oldest to newest, whose nodes live on the
 * waiters' own stacks, so nothing is allocated or freed here. A waiter sleeps on its own futex
 * word and is unlinked by HandToOldest or, when its wait ends without a release, by itself.
 */
#include "platform/posix/WaiterQueue.h"

#include <errno.h>

#include "platform/posix/RobustMutex.h"

namespace ReZididAzi::platform {

void WaiterQueue::Append(BlockedWaiter& waiter) {
  waiter.older = mNewest;
  waiter.newer = nullptr;
  if (mNewest != nullptr) {
    mNewest->newer = &waiter;
  } else {
    mOldest = &waiter;
  }
  mNewest = &waiter;
}

// The waiter must still be linked: one already taken out has two null links, which would clear
// both ends of the queue.
void WaiterQueue::Remove(BlockedWaiter& waiter) {
  if (waiter.older != nullptr) {
    waiter.older->newer = waiter.newer;
  } else {
    mOldest = waiter.newer;
  }
  if (waiter.newer != nullptr) {
    waiter.newer->older = waiter.older;
  } else {
    mNewest = waiter.older;
  }
  waiter.older = waiter.newer = nullptr;
}

bool WaiterQueue::HandToOldest() {
  BlockedWaiter* const oldest = mOldest;
  if (oldest == nullptr) return false;
  Remove(*oldest);
  // The waiter returns only once the owner's mutex is free again, so its
  // word is still there for the wake.
  StoreWord(oldest->handed, 1);
  FutexWake(&oldest->handed, 1, FutexScope::kProcess);
  return true;
}

WaitDeadline WaitDeadline::After(unsigned int timeoutMs) {
  if (timeoutMs == kWaitWithoutLimit) return WaitDeadline{false, {}};
  return WaitDeadline{true, MonotonicDeadline(timeoutMs)};
}

int SleepUntilHanded(BlockedWaiter& waiter, const WaitDeadline& deadline) {
  while (LoadWord(waiter.handed) == 0) {
    // EAGAIN means that the word changed before the sleep began; the loop then reads it again.
    const int error = FutexWait(&waiter.handed, 0, deadline.Get(), FutexScope::kProcess);
    if (error != 0 && error != EAGAIN && error != EINTR) return error;
  }
  return 0;
}

}  // namespace ReZididAzi::platform
