/*
 * Wraps a platform event object for the lifetime of an Event and turns the platform's replies into
 * Results. Both waits return OK directly for a finished wait and leave any other answer to
 * SignalWaitResult.
 */
#include <ReZididAzi/Event.h>

#include "platform/EventObject.h"
#include "sync/SignalWait.h"

namespace ReZididAzi {

Event::Event(bool manualReset) : mData(platform::CreateEventObject(manualReset)) {}

Event::~Event() {
  platform::DestroyEventObject(mData);
  mData = nullptr;
}

Result Event::Set() {
  return platform::SetEventObject(mData) ? Result(OK) : Result(STATE_ERROR);
}

Result Event::Reset() {
  return platform::ResetEventObject(mData) ? Result(OK) : Result(STATE_ERROR);
}

Result Event::Wait() {
  const platform::WaitAnswer answer = platform::WaitEventObject(mData, platform::kWaitWithoutLimit);
  if (detail::IsWaitDone(answer)) return Result(OK);
  // `false` marks the wait as unlimited: a timed-out answer is then logged as a failure, not
  // returned as TIMEOUT.
  return detail::SignalWaitResult(answer, false, RZ_HERE("ReZididAzi::Event::Wait"));
}

Result Event::Wait_ms(unsigned int timeout) {
  const platform::WaitAnswer answer = platform::WaitEventObject(mData, timeout);
  if (detail::IsWaitDone(answer)) return Result(OK);
  return detail::SignalWaitResult(answer, true, RZ_HERE("ReZididAzi::Event::Wait_ms"));
}

}  // namespace ReZididAzi
