// How a wait on an Event, a Semaphore or a Thread's worker reads back: the
// table they share, and the text of its failure record.
#ifndef REZIDIDAZI_SRC_SYNC_SIGNALWAIT_H
#define REZIDIDAZI_SRC_SYNC_SIGNALWAIT_H

#include <ReZididAzi/Result.h>

#include <cstdio>

#include "log/LibraryLog.h"
#include "platform/WaitAnswer.h"

namespace ReZididAzi::detail {

// OK when signalled; TIMEOUT (never logged) when a timed wait ran out; any
// other answer, a timeout of an unlimited wait included, is a failure.
inline bool IsWaitDone(const platform::WaitAnswer& answer) {
  return answer.outcome == platform::WaitOutcome::kAcquired;
}
inline bool IsWaitTimedOut(const platform::WaitAnswer& answer, bool timed) {
  return timed && answer.outcome == platform::WaitOutcome::kTimedOut;
}

struct WaitFailureText {
  char text[80];
};

// The description of a failed wait: the wait result and the error code.
inline WaitFailureText DescribeWaitFailure(const platform::WaitAnswer& answer) {
  WaitFailureText failure{};
  std::snprintf(failure.text, sizeof failure.text,
                "Unexpected error %u %u when trying to wait for the event",
                static_cast<unsigned int>(answer.result), answer.error);
  return failure;
}

// The outcome of an Event or Semaphore wait; a failure is logged at `place`
// through a temporary logger.
inline Result SignalWaitResult(const platform::WaitAnswer& answer, bool timed,
                               const SourcePlace& place) {
  if (IsWaitDone(answer)) return Result(OK);
  if (IsWaitTimedOut(answer, timed)) return Result(TIMEOUT);
  return LibraryFail(UNEXPECTED_EXCEPTION, place, "%s", DescribeWaitFailure(answer).text);
}

}  // namespace ReZididAzi::detail

#endif
