#include "platform/posix/TimerQueue.h"

#include <dlfcn.h>
#include <errno.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <new>
#include <vector>

#include "log/NoDestructor.h"
#include "platform/posix/Scheduling.h"

namespace ReZididAzi::platform {

class QueueTimer {
 public:
  QueueTimer(TimerRoutine timerRoutine, void* timerParameter, unsigned int timerPeriodMs)
      : routine(timerRoutine), parameter(timerParameter), periodMs(timerPeriodMs) {}

  const TimerRoutine routine;
  void* const parameter;
  const unsigned int periodMs;
  // Guarded by the queue's mutex.
  long long due = 0;
  bool scheduled = false;
  std::multimap<long long, QueueTimer*>::iterator place;
  int pendingCalls = 0;
  int runningCalls = 0;
  unsigned long generation = 0;
};

namespace {

constexpr long long kNanosecondsPerMillisecond = 1000000LL;
constexpr long long kNanosecondsPerSecond = 1000000000LL;
// Threads started as soon as calls wait for one.
constexpr int kPromptPoolThreads = 32;
// Beyond those, one more each time a call has waited this long, up to as
// many as the platform's pool runs on Windows; more calls wait in line.
constexpr unsigned int kGrowAfterMs = 10;
constexpr int kMaxPoolThreads = 512;
// A pool thread without a call for this long ends.
constexpr unsigned int kIdleEndMs = 20000;

long long Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

timespec ToTimespec(long long nanoseconds) {
  timespec at{};
  at.tv_sec = static_cast<time_t>(nanoseconds / kNanosecondsPerSecond);
  at.tv_nsec = static_cast<long>(nanoseconds % kNanosecondsPerSecond);
  return at;
}

long long Milliseconds(unsigned int ms) {
  return static_cast<long long>(ms) * kNanosecondsPerMillisecond;
}

// Pins the library: the queue's threads run its code until the process
// ends, so an unload must not take it away. (Where it is not a loaded
// library of its own, nothing unloads it anyway.)
void KeepLibraryLoaded() {
  static const char anchor = 0;
  Dl_info info{};
  if (dladdr(&anchor, &info) == 0 || info.dli_fname == nullptr) return;
  // The handle stays open for good.
  dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

// Set on a pool thread during a call: a fork made from a call leaves the
// child that thread, still in its call.
thread_local bool tInCall = false;

// Stops the queue when the library's statics go at exit: no call starts
// while the process ends.
struct QueueStopper {
  ~QueueStopper() {
    TimerQueue::Instance().Stop();
  }
};

}  // namespace

TimerQueue& TimerQueue::Instance() {
  static detail::NoDestructor<TimerQueue> queue;
  static QueueStopper stopper;
  return *queue;
}

QueueTimer* TimerQueue::Add(TimerRoutine routine, void* parameter, unsigned int dueMs,
                            unsigned int periodMs) {
  PrepareProcess();
  const MutexHold hold(mMutex);
  if (mStopped) return nullptr;
  if (!mDispatcherStarted) {
    if (!StartThread(RunDispatcher)) return nullptr;
    mDispatcherStarted = true;
  }
  auto* timer = new QueueTimer(routine, parameter, periodMs);
  timer->generation = mGeneration;
  Arm(*timer, Now() + Milliseconds(dueMs));
  return timer;
}

void TimerQueue::Remove(QueueTimer* timer) {
  {
    const MutexHold hold(mMutex);
    if (timer->scheduled) mSchedule.erase(timer->place);
    timer->scheduled = false;
    DropPendingCalls(*timer);
    while (timer->runningCalls > 0 && timer->generation == mGeneration) mCallEnded.Wait(mMutex);
  }
  delete timer;
}

void TimerQueue::Stop() {
  std::vector<pthread_t> left;
  {
    const MutexHold hold(mMutex);
    mStopped = true;
    mScheduleChanged.Broadcast();
    mCallQueued.Broadcast();
    // The threads without a call end at once; those in a call are not
    // waited for.
    while (mLiveThreads > mBusyThreads) mThreadLeft.Wait(mMutex);
    left.swap(mLeftThreads);
  }
  for (const pthread_t thread : left) pthread_join(thread, nullptr);
}

void TimerQueue::Leave(bool retired) {
  --mLiveThreads;
  if (retired) {
    // Nobody waits for a thread that ends by itself.
    pthread_detach(pthread_self());
  } else {
    mLeftThreads.push_back(pthread_self());
  }
  mThreadLeft.Broadcast();
}

void* TimerQueue::RunDispatcher(void* queue) {
  TakeProcessScheduling();
  TakeLeastTimerSlack();
  static_cast<TimerQueue*>(queue)->Dispatch();
  return nullptr;
}

void* TimerQueue::RunPoolThread(void* queue) {
  TakeProcessScheduling();
  static_cast<TimerQueue*>(queue)->Serve();
  return nullptr;
}

void TimerQueue::Dispatch() {
  const MutexHold hold(mMutex);
  DispatchUntilStopped();
  Leave(false);
}

void TimerQueue::DispatchUntilStopped() {
  while (!mStopped) {
    const long long now = Now();
    GrowIfStalled(now);
    if (mSchedule.empty() || mSchedule.begin()->first > now) {
      long long wake = mSchedule.empty() ? 0 : mSchedule.begin()->first;
      const long long growth = NextGrowth();
      if (growth != 0 && (wake == 0 || growth < wake)) wake = growth;
      if (wake == 0) {
        mScheduleChanged.Wait(mMutex);
      } else {
        mScheduleChanged.WaitUntil(mMutex, ToTimespec(wake));
      }
      continue;
    }
    const auto first = mSchedule.begin();
    QueueTimer& timer = *first->second;
    mSchedule.erase(first);
    timer.scheduled = false;
    HandOn(timer, now);
    if (timer.periodMs == 0) continue;
    // A queue that fell behind by a whole period skips the calls it missed
    // instead of making them in a burst.
    long long next = timer.due + Milliseconds(timer.periodMs);
    if (next <= now) next = now + Milliseconds(timer.periodMs);
    Arm(timer, next);
  }
}

long long TimerQueue::NextGrowth() const {
  if (mCalls.empty() || static_cast<int>(mCalls.size()) <= mIdleThreads ||
      mPoolThreads >= kMaxPoolThreads) {
    return 0;
  }
  return std::max(mCalls.front().queuedAt, mLastGrowth) + Milliseconds(kGrowAfterMs);
}

void TimerQueue::GrowIfStalled(long long now) {
  const long long growth = NextGrowth();
  if (growth == 0 || now < growth || !StartThread(RunPoolThread)) return;
  ++mPoolThreads;
  mLastGrowth = now;
}

void TimerQueue::Serve() {
  const MutexHold hold(mMutex);
  for (;;) {
    while (mCalls.empty() && !mStopped) {
      ++mIdleThreads;
      const int waited =
          mCallQueued.WaitUntil(mMutex, ToTimespec(Now() + Milliseconds(kIdleEndMs)));
      --mIdleThreads;
      if (waited == ETIMEDOUT && mCalls.empty()) break;
    }
    if (mStopped || mCalls.empty()) {
      --mPoolThreads;
      Leave(!mStopped);
      return;
    }
    QueueTimer& timer = *mCalls.front().timer;
    mCalls.pop_front();
    --timer.pendingCalls;
    ++timer.runningCalls;
    ++mBusyThreads;
    mMutex.Unlock();
    tInCall = true;
    timer.routine(timer.parameter);
    tInCall = false;
    mMutex.Lock();
    --mBusyThreads;
    if (--timer.runningCalls == 0) mCallEnded.Broadcast();
  }
}

// Taken across a fork, so that the child finds the queue between two
// steps.
void TimerQueue::BeforeFork() {
  Instance().mMutex.Lock();
}

void TimerQueue::AfterForkInParent() {
  Instance().mMutex.Unlock();
}

void TimerQueue::AfterForkInChild() {
  TimerQueue& queue = Instance();
  queue.Renew();
  queue.mMutex.Unlock();
}

void TimerQueue::Renew() {
  // The parent's timers make no calls here, as the platform's timers are
  // not inherited either; deleting them still works.
  for (const auto& [due, timer] : mSchedule) timer->scheduled = false;
  mSchedule.clear();
  for (const QueuedCall& call : mCalls) call.timer->pendingCalls = 0;
  mCalls.clear();
  ++mGeneration;
  mLastGrowth = 0;
  mDispatcherStarted = false;
  mIdleThreads = 0;
  mPoolThreads = mLiveThreads = mBusyThreads = tInCall ? 1 : 0;
  mLeftThreads.clear();
  for (MonotonicConditionVariable* variable :
       {&mScheduleChanged, &mCallQueued, &mCallEnded, &mThreadLeft}) {
    variable->Renew();
  }
}

// Once per process, without the queue's mutex and without making a later
// caller wait: pinning takes the loader's lock, which a plug-in's static
// initialiser holds while it starts a timer of its own.
void TimerQueue::PrepareProcess() {
  static std::atomic<bool> prepared{false};
  if (prepared.exchange(true)) return;
  KeepLibraryLoaded();
  pthread_atfork(&BeforeFork, &AfterForkInParent, &AfterForkInChild);
}

bool TimerQueue::StartThread(void* (*run)(void*)) {
  pthread_t thread{};
  if (pthread_create(&thread, nullptr, run, this) != 0) return false;
  ++mLiveThreads;
  return true;
}

void TimerQueue::Arm(QueueTimer& timer, long long due) {
  timer.due = due;
  timer.place = mSchedule.emplace(due, &timer);
  timer.scheduled = true;
  // Only a new first entry changes when the dispatcher must wake.
  if (timer.place == mSchedule.begin()) mScheduleChanged.Signal();
}

void TimerQueue::HandOn(QueueTimer& timer, long long now) {
  mCalls.push_back(QueuedCall{&timer, now});
  ++timer.pendingCalls;
  // Calls beyond the idle threads get a thread of their own at once while
  // the pool is small; beyond that the dispatcher grows it when calls
  // stall.
  const int waiting = static_cast<int>(mCalls.size());
  if (waiting > mIdleThreads && mPoolThreads < kPromptPoolThreads && StartThread(RunPoolThread)) {
    ++mPoolThreads;
  }
  mCallQueued.Signal();
}

void TimerQueue::DropPendingCalls(QueueTimer& timer) {
  if (timer.pendingCalls == 0) return;
  mCalls.erase(std::remove_if(mCalls.begin(), mCalls.end(),
                              [&](const QueuedCall& call) { return call.timer == &timer; }),
               mCalls.end());
  timer.pendingCalls = 0;
}

QueueTimer* CreateQueueTimer(TimerRoutine routine, void* parameter, unsigned int dueMs,
                             unsigned int periodMs) {
  return TimerQueue::Instance().Add(routine, parameter, dueMs, periodMs);
}

void DeleteQueueTimer(QueueTimer* timer) {
  TimerQueue::Instance().Remove(timer);
}

}  // namespace ReZididAzi::platform
