// The process's timer queue on POSIX: one dispatcher thread, started on
// first use, hands due timers to a pool of callback threads. The pool grows
// at once to 32 threads while calls wait in line, then by one thread each
// 10 ms that a call has waited (up to 512, as the platform's pool on
// Windows), so that calls that block or wait for each other all run while a
// burst of short calls makes no crowd of threads; a thread idle for 20 s
// ends. Due times run on CLOCK_MONOTONIC. Every thread
// of the queue runs with the process's scheduling, not with that of the
// thread that happened to start it (see TakeProcessScheduling). The child
// of a fork has none of these threads: its queue starts afresh, and the
// timers it inherited make no calls there.
#ifndef REZIDIDAZI_SRC_PLATFORM_POSIX_TIMERQUEUE_H
#define REZIDIDAZI_SRC_PLATFORM_POSIX_TIMERQUEUE_H

#include <pthread.h>

#include <deque>
#include <map>
#include <vector>

#include "platform/QueueTimer.h"
#include "platform/posix/MonotonicCondition.h"

namespace ReZididAzi::platform {

class TimerQueue {
 public:
  // The queue of the process. It is stopped at exit: no call starts any
  // more and idle threads end, but a call that runs is not waited for (it
  // ends with the process, as the pool's calls do on Windows); deleting a
  // timer still works. From its first thread on the library stays loaded,
  // since the queue's threads may run its code until the process ends.
  static TimerQueue& Instance();

  TimerQueue() = default;
  TimerQueue(const TimerQueue&) = delete;
  TimerQueue& operator=(const TimerQueue&) = delete;

  // Null when the queue could not start its threads or has stopped.
  QueueTimer* Add(TimerRoutine routine, void* parameter, unsigned int dueMs, unsigned int periodMs);
  // Waits for the timer's running calls, drops its pending ones, frees it.
  void Remove(QueueTimer* timer);
  // No call starts from now on; the threads without a call end and are
  // joined. A call that runs is not waited for.
  void Stop();

 private:
  using DueTimers = std::multimap<long long, QueueTimer*>;

  static void PrepareProcess();
  static void BeforeFork();
  static void AfterForkInParent();
  static void AfterForkInChild();
  // In the child of a fork, with the mutex held.
  void Renew();

  static void* RunDispatcher(void* queue);
  static void* RunPoolThread(void* queue);
  void Dispatch();
  void DispatchUntilStopped();
  void Serve();
  // With the mutex held: the calling thread of the queue ends, by itself
  // (`retired`) or because the queue stopped.
  void Leave(bool retired);
  // With the mutex held.
  bool StartThread(void* (*run)(void*));
  void Arm(QueueTimer& timer, long long due);
  void HandOn(QueueTimer& timer, long long now);
  void DropPendingCalls(QueueTimer& timer);
  // When the pool should grow next; 0 when it need not.
  long long NextGrowth() const;
  void GrowIfStalled(long long now);

  struct QueuedCall {
    QueueTimer* timer;
    long long queuedAt;
  };

  PlainMutex mMutex;
  MonotonicConditionVariable mScheduleChanged;  // the dispatcher waits here
  MonotonicConditionVariable mCallQueued;       // idle pool threads wait here
  MonotonicConditionVariable mCallEnded;        // Remove waits here
  MonotonicConditionVariable mThreadLeft;       // Stop waits here
  // Everything below is guarded by mMutex.
  DueTimers mSchedule;
  std::deque<QueuedCall> mCalls;  // handed on, not started yet
  long long mLastGrowth = 0;
  // Counts the forks this process came from: a timer of an earlier one has
  // no running call to wait for.
  unsigned long mGeneration = 0;
  bool mDispatcherStarted = false;
  bool mStopped = false;
  int mIdleThreads = 0;
  int mPoolThreads = 0;
  int mLiveThreads = 0;                 // the dispatcher and the pool
  int mBusyThreads = 0;                 // pool threads inside a call
  std::vector<pthread_t> mLeftThreads;  // ended after the stop, to be joined
};

}  // namespace ReZididAzi::platform

#endif
