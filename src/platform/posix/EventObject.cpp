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
  // Guarded by condition's mutex. A Set that finds waiters releases them
  // at once, as the platform's events do: an automatic event hands one
  // waiter a release of its own (so two Sets before the first waiter runs
  // release two), a manual one moves the generation on (so a Reset right
  // after a Set takes nothing back from the waiters it released). Only a
  // Set that finds no waiter to release leaves the event signalled.
  bool signalled = false;
  unsigned long waiting = 0;     // automatic: threads inside a wait
  unsigned long releases = 0;    // automatic: handed out, not yet taken
  unsigned long generation = 0;  // manual: Sets so far
};

namespace platform {
namespace {

// How a missing object answers: what a pthread call on it would.
constexpr unsigned int kMissingObjectError = EINVAL;

WaitAnswer Missing() {
  return WaitAnswer{WaitOutcome::kFailed, -1, kMissingObjectError};
}

WaitAnswer Failed(int error) {
  return WaitAnswer{WaitOutcome::kFailed, -1, static_cast<unsigned int>(error)};
}

// With the mutex held: sleeps until `released` holds or the time is up.
template <typename Released>
WaitAnswer AwaitRelease(EventData& event, unsigned int timeoutMs, Released released) {
  if (timeoutMs == kWaitWithoutLimit) {
    while (!released()) {
      if (const int error = event.condition.Wait(); error != 0) return Failed(error);
    }
    return kAcquiredAnswer;
  }
  if (released()) return kAcquiredAnswer;
  if (timeoutMs == 0) return kTimedOutAnswer;
  const timespec deadline = MonotonicDeadline(timeoutMs);
  while (!released()) {
    const int error = event.condition.WaitUntil(deadline);
    if (error == ETIMEDOUT) return released() ? kAcquiredAnswer : kTimedOutAnswer;
    if (error != 0) return Failed(error);
  }
  return kAcquiredAnswer;
}

WaitAnswer WaitManual(EventData& event, unsigned int timeoutMs) {
  const unsigned long start = event.generation;
  return AwaitRelease(event, timeoutMs,
                      [&] { return event.signalled || event.generation != start; });
}

// Takes the signal or a release handed out to the waiters. A waiter that
// gives up while a release is pending takes it, so none is left unclaimed.
WaitAnswer WaitAutomatic(EventData& event, unsigned int timeoutMs) {
  if (event.signalled) {
    event.signalled = false;
    return kAcquiredAnswer;
  }
  ++event.waiting;
  const WaitAnswer answer = AwaitRelease(event, timeoutMs, [&] { return event.releases != 0; });
  --event.waiting;
  if (event.releases != 0 && answer.outcome != WaitOutcome::kFailed) {
    --event.releases;
    return kAcquiredAnswer;
  }
  return answer;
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
  if (event->manualReset) {
    event->signalled = true;
    ++event->generation;
    event->condition.Broadcast();
  } else if (event->waiting > event->releases) {
    ++event->releases;
    event->condition.Signal();
  } else {
    event->signalled = true;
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
  return event->manualReset ? WaitManual(*event, timeoutMs) : WaitAutomatic(*event, timeoutMs);
}

}  // namespace platform
}  // namespace ReZididAzi
