// The POSIX event: a flag under a mutex, with a monotonic condition variable
// for its waiters.
#include "platform/EventObject.h"

#include <errno.h>

#include <new>

#include "platform/posix/MonotonicCondition.h"
#include "platform/posix/RobustMutex.h"

namespace ReZididAzi {

struct EventData {
  explicit EventData(bool manual) : manualReset(manual) {}

  platform::MonotonicCondition condition;
  const bool manualReset;
  bool signalled = false;  // guarded by condition's mutex
};

namespace platform {
namespace {

// How a missing object answers: what a pthread call on it would.
constexpr unsigned int kMissingObjectError = EINVAL;

WaitAnswer Signalled() {
  return kAcquiredAnswer;
}

WaitAnswer Missing() {
  return WaitAnswer{WaitOutcome::kFailed, -1, kMissingObjectError};
}

// With the mutex held: waits until signalled or the time is up.
WaitAnswer AwaitSignal(EventData& event, unsigned int timeoutMs) {
  if (timeoutMs == kWaitWithoutLimit) {
    while (!event.signalled) {
      if (const int error = event.condition.Wait(); error != 0) {
        return WaitAnswer{WaitOutcome::kFailed, -1, static_cast<unsigned int>(error)};
      }
    }
    return Signalled();
  }
  if (event.signalled) return Signalled();
  if (timeoutMs == 0) return kTimedOutAnswer;
  const timespec deadline = MonotonicDeadline(timeoutMs);
  while (!event.signalled) {
    const int error = event.condition.WaitUntil(deadline);
    if (error == ETIMEDOUT) return event.signalled ? Signalled() : kTimedOutAnswer;
    if (error != 0) return WaitAnswer{WaitOutcome::kFailed, -1, static_cast<unsigned int>(error)};
  }
  return Signalled();
}

}  // namespace

EventData* CreateEventObject(bool manualReset) {
  auto* event = new (std::nothrow) EventData(manualReset);
  if (event != nullptr && !event->condition.IsValid()) {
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
  const ConditionHold hold(event->condition);
  event->signalled = true;
  // A manual event releases every waiter; an automatic one the one that
  // will consume it.
  if (event->manualReset) {
    event->condition.Broadcast();
  } else {
    event->condition.Signal();
  }
  return true;
}

bool ResetEventObject(EventData* event) {
  if (event == nullptr) return false;
  const ConditionHold hold(event->condition);
  event->signalled = false;
  return true;
}

WaitAnswer WaitEventObject(EventData* event, unsigned int timeoutMs) {
  if (event == nullptr) return Missing();
  const ConditionHold hold(event->condition);
  const WaitAnswer answer = AwaitSignal(*event, timeoutMs);
  if (answer.outcome == WaitOutcome::kAcquired && !event->manualReset) event->signalled = false;
  return answer;
}

}  // namespace platform
}  // namespace ReZididAzi
