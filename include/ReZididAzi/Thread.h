// Thread: the base of a named worker thread with a priority, and the clocks
// and calls about the calling thread.
#ifndef REZIDIDAZI_THREAD_H
#define REZIDIDAZI_THREAD_H

#include <ReZididAzi/Export.h>
#include <ReZididAzi/Result.h>

namespace ReZididAzi {

class Logger;
struct ThreadData;

// A subclass supplies the body, Function; it polls IsStopping and returns
// when asked to stop, and its result code becomes the exit code. One
// controlling thread at a time drives a Thread. The owner stops the worker
// and waits for its end before the subclass's members go: the destructor
// waits without limit for the body to return by itself.
//
// A Thread made with logging writes its records (INFO for progress, ERROR
// for failures) on its own logger on "ReZididAzi"; one made without logging
// writes none, and its failures carry no description.
class REZIDIDAZI_API Thread {
 public:
  // The priority scale.
  static const unsigned int InternalPriorityIdle = 0;
  static const unsigned int InternalPriorityLowest = 1;
  static const unsigned int InternalPriorityBelowNormal = 2;
  static const unsigned int InternalPriorityNormal = 3;
  static const unsigned int InternalPriorityAboveNormal = 4;
  static const unsigned int InternalPriorityHighest = 5;
  static const unsigned int InternalPriorityTimeCritical = 6;
  static const unsigned int InternalPriorityMinimum = 0;
  static const unsigned int InternalPriorityMaximum = 6;

  // Starts nothing. The priority is stored as given; the worker applies it
  // when it starts.
  Thread(const char* name, unsigned int priority, bool enableLogging);
  virtual ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // The body, run on the worker.
  virtual Result Function() = 0;

  // Starts a worker and returns once it runs (also when the event it waits
  // on for that cannot be made). A previous worker whose body still runs is
  // waited for first (not asked to stop). THREAD_ERROR when the platform
  // cannot start one.
  Result StartThread();
  // Asks a live worker to stop and returns at once: OK, or THREAD_ERROR when
  // no worker is alive.
  Result StopThread();
  // What the worker runs: applies the priority, runs the body, and turns an
  // exception of the body into THREAD_ERROR.
  Result ThreadFunction();

  // Waits for the worker's end: OK at once when there is none; TIMEOUT (not
  // logged) when the time ran out; 0 tests once.
  Result WaitUntilSignaled();
  Result WaitUntilSignaled(unsigned int timeout);

  // A worker is alive (its body has not returned).
  bool IsRunning() const;
  // StopThread was called for the current worker; the body polls this.
  bool IsStopping() const;
  // The last worker's exit code as a result code; STATE_ERROR while the body
  // runs, and when no exit code exists (never started, or the body threw).
  Result GetExitCode() const;

  // The stored priority.
  unsigned int GetPriority();
  // INVALID_ARGUMENT above InternalPriorityMaximum; otherwise stores the
  // priority and applies it to a worker that exists, also when the body
  // calls it. THREAD_ERROR when the platform refuses it (the value stays
  // stored).
  //
  // On Linux the steps are nice values from the process's own (its main
  // thread's): Lowest +19, BelowNormal +10, Normal +0, AboveNormal -5,
  // Highest -10, TimeCritical -20, within -20 to 19; Idle is SCHED_IDLE. A
  // thread may always go lower; going higher than it is needs the privilege
  // to raise priorities (CAP_SYS_NICE, or an RLIMIT_NICE that allows it):
  // without it a step above Normal, or back up from a lower step, is refused
  // with error 13 (EACCES), and leaving Idle with error 1 (EPERM).
  Result SetPriority(unsigned int priority);
  static bool IsPriorityValid(unsigned int priority);

  // The platform id of the current or last worker; 0 when there is none.
  unsigned long GetThreadID() const;

  // A handle that stands for the calling thread, valid only in it.
  static void* GetCurrentThreadHandle();
  static unsigned long GetCurrentThreadID();
  static void Sleep(unsigned long milliseconds);
  static void SwitchToThread();
  // Milliseconds since the system started; GetTimeMs is the same clock.
  static long long GetTickCount();
  // Microseconds of the high-resolution counter; does not overflow.
  static long long GetTickCountMicro();

 private:
  ThreadData* mData;

 protected:
  // The thread's own logger, owned; null when made without logging.
  Logger* logger;
};

// Thread::GetTickCount.
REZIDIDAZI_API unsigned long long GetTimeMs();

}  // namespace ReZididAzi

#endif
