// The POSIX event: a flag and the queue of blocked waiters under one mutex.
// A Set that finds waiters releases them at the moment of the Set, as the
// platform's events do: an automatic event hands itself to the oldest
// waiter (a caller that comes later finds it not signalled), a manual one to
// every waiter (a Reset right after takes nothing back from them). Only a
// Set that finds no waiter leaves an automatic event signalled.
#include "platform/EventObject.h"

#include <errno.h>

#include <new>

#include "platform/posix/MonotonicCondition.h"
#include "platform/posix/WaiterQueue.h"

namespace ReZididAzi {

struct EventData {
  explicit EventData(bool manual) : manualReset(manual) {}

  platform::PlainMutex mutex;
  const bool manualReset;
  // Guarded by the mutex.
  bool signalled = false;
  platform::WaiterQueue waiters;
};

namespace platform {
namespace {

// How a missing object answers: what a pthread call on it would.
constexpr unsigned int kMissingObjectError = EINVAL;

WaitAnswer Missing() {
  return WaitAnswer{WaitOutcome::kFailed, -1, kMissingObjectError};
}

// With the mutex held, which it gives up.
WaitAnswer Await(EventData& event, unsigned int timeoutMs) {
  if (event.signalled) {
    if (!event.manualReset) event.signalled = false;
    event.mutex.Unlock();
    return kAcquiredAnswer;
  }
  if (timeoutMs == 0) {
    event.mutex.Unlock();
    return kTimedOutAnswer;
  }
  BlockedWaiter self;
  event.waiters.Append(self);
  return AwaitHandOver(event.mutex, event.waiters, self, WaitDeadline::After(timeoutMs));
}

}  // namespace

EventData* CreateEventObject(bool manualReset) {
  auto* event = new (std::nothrow) EventData(manualReset);
  if (event != nullptr && event->mutex.Error() != 0) {
    delete event;
    return nullptr;
  }
  return event;
}

void DestroyEventObject(EventData* event) {
  delete event;
}

bool SetEventObject(EventData* event) {
  if (event == nullptr) return false;
  const MutexHold hold(event->mutex);
  if (event->manualReset) {
    event->signalled = true;
    while (event->waiters.HandToOldest()) {
    }
  } else if (!event->waiters.HandToOldest()) {
    event->signalled = true;
  }
  return true;
}

bool ResetEventObject(EventData* event) {
  if (event == nullptr) return false;
  const MutexHold hold(event->mutex);
  event->signalled = false;
  return true;
}

WaitAnswer WaitEventObject(EventData* event, unsigned int timeoutMs) {
  if (event == nullptr) return Missing();
  event->mutex.Lock();
  return Await(*event, timeoutMs);
}

}  // namespace platform
}  // namespace ReZididAzi
