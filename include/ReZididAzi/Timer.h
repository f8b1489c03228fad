// Timer: calls a function after a delay, once or repeatedly, on a thread of
// the process's timer pool.
#ifndef REZIDIDAZI_TIMER_H
#define REZIDIDAZI_TIMER_H

#include <ReZididAzi/Export.h>
#include <ReZididAzi/Result.h>

namespace ReZididAzi {

struct TimerData;

// The first call comes `period` milliseconds after Start; a periodic timer
// calls again every `period` milliseconds until cancelled. Period 0 gives one
// call at once, periodic or not. Calls run on pool threads, never on the
// thread that called Start; a periodic call that lasts longer than the period
// overlaps the next one, so the callback must tolerate running on two
// threads at once. One thread at a time drives a Timer; it never logs.
//
// The pool runs up to 512 calls at once, so calls that wait for each other
// do not stall; more wait in line. Its threads run with the process's
// scheduling, whatever thread started the pool (on Linux a pool first
// started from a thread at a lower priority, Idle included, can be taken
// back up only with the privilege to raise priorities: CAP_SYS_NICE or an
// RLIMIT_NICE that allows it; without it its threads keep that priority).
// The end of the process does not wait for a call that runs: cancel a timer
// before the process ends if its call must finish. On Linux the child of a
// fork gets a queue of its own: the timers it inherited make no calls there
// (as the platform's own timers are not inherited) but can be cancelled, and
// timers it starts call as usual.
class REZIDIDAZI_API Timer {
 public:
  // What a call runs, with the context given to the constructor.
  using Callback = void (*)(void* context);

  // Stores the values; starts nothing. `context` is passed on unchanged and
  // not owned.
  Timer(unsigned int period, bool periodic, void* context, Callback callback);
  // Cancels an armed timer as Cancel does.
  virtual ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Arms the timer: OK; STATE_ERROR, changing nothing, when it is armed
  // already; NOT_INITIALIZED when the platform refused.
  Result Start();
  // Disarms the timer, waiting for a running call to return; no call starts
  // after it has returned. OK, or NOT_INITIALIZED when it was not armed.
  // Neither Cancel nor the destructor may be called from inside the callback.
  Result Cancel();
  // Armed: from a successful Start until Cancel, also after the single call
  // of a one-shot timer.
  bool IsValid() const;

 private:
  TimerData* mData;
};

}  // namespace ReZididAzi

#endif
