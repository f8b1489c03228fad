// The POSIX thread behind Thread: a pthread with a record that the worker
// marks ended, so that it can be waited for any number of times with or
// without a limit; it is joined when its owner lets it go. Priorities are
// nice values relative to the process's (SCHED_IDLE for the lowest), applied
// per kernel thread: Normal is the process's own, as the platform's thread
// priorities are relative to the process's class on Windows.
#include "platform/ThreadWorker.h"

#include <errno.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <new>

#include "platform/posix/MonotonicCondition.h"
#include "platform/posix/RobustMutex.h"
#include "platform/posix/Scheduling.h"

namespace ReZididAzi::platform {

class Worker {
 public:
  Worker(WorkerEntry entry, void* argument) : mEntry(entry), mArgument(argument) {}

  pthread_t thread{};
  MonotonicCondition condition;
  // Guarded by condition's mutex.
  pid_t tid = 0;
  bool ended = false;
  unsigned int exitCode = kStillActive;

  static void* Run(void* raw) {
    Worker& worker = *static_cast<Worker*>(raw);
    {
      const ConditionHold hold(worker.condition);
      worker.tid = gettid();
    }
    const unsigned int code = worker.mEntry(worker.mArgument);
    const ConditionHold hold(worker.condition);
    worker.exitCode = code;
    worker.ended = true;
    worker.condition.Broadcast();
    return nullptr;
  }

 private:
  const WorkerEntry mEntry;
  void* const mArgument;
};

namespace {

// How a missing worker answers: what a pthread call on it would.
constexpr unsigned int kMissingObjectError = EINVAL;
// pthread_setname_np takes at most 15 bytes and the NUL.
constexpr size_t kNameCapacity = 16;
constexpr long long kNanosecondsPerSecond = 1000000000LL;
constexpr unsigned int kMaximumPriority = 6;
// Each priority above the idle one, as nice values from the process's.
constexpr int kNiceOffsetOfPriority[kMaximumPriority + 1] = {19, 19, 10, 0, -5, -10, -20};

// With the mutex held: waits until the worker has ended or the time is up.
WaitAnswer AwaitEnd(Worker& worker, unsigned int timeoutMs) {
  if (worker.ended) return kAcquiredAnswer;
  if (timeoutMs == 0) return kTimedOutAnswer;
  if (timeoutMs == kWaitWithoutLimit) {
    while (!worker.ended) worker.condition.Wait();
    return kAcquiredAnswer;
  }
  const timespec deadline = MonotonicDeadline(timeoutMs);
  while (!worker.ended) {
    if (worker.condition.WaitUntil(deadline) == ETIMEDOUT && !worker.ended) {
      return kTimedOutAnswer;
    }
  }
  return kAcquiredAnswer;
}

int SetPolicy(pid_t tid, int policy) {
  const sched_param parameters{};
  return sched_setscheduler(tid, policy, &parameters) == 0 ? 0 : errno;
}

// Applies a priority to one kernel thread; 0 or the errno.
int ApplyPriority(pid_t tid, unsigned int priority) {
  if (priority > kMaximumPriority) return EINVAL;
  if (priority == 0) return SetPolicy(tid, SCHED_IDLE);
  // Leaving the idle policy first: under it the nice value does nothing.
  if (sched_getscheduler(tid) == SCHED_IDLE) {
    if (const int error = SetPolicy(tid, SCHED_OTHER); error != 0) return error;
  }
  const int nice = NiceFromProcess(kNiceOffsetOfPriority[priority]);
  return setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice) == 0 ? 0 : errno;
}

}  // namespace

void WorkerCloser::operator()(Worker* worker) const {
  pthread_join(worker->thread, nullptr);
  delete worker;
}

WorkerPtr StartWorker(WorkerEntry entry, void* argument, unsigned int& error) {
  WorkerPtr none;
  auto* worker = new (std::nothrow) Worker(entry, argument);
  if (worker == nullptr) {
    error = ENOMEM;
    return none;
  }
  if (!worker->condition.IsValid()) {
    error = static_cast<unsigned int>(worker->condition.Error());
    delete worker;
    return none;
  }
  if (const int failed = pthread_create(&worker->thread, nullptr, Worker::Run, worker);
      failed != 0) {
    error = static_cast<unsigned int>(failed);
    delete worker;
    return none;
  }
  return WorkerPtr(worker);
}

WaitAnswer WaitWorker(Worker* worker, unsigned int timeoutMs) {
  if (worker == nullptr) return WaitAnswer{WaitOutcome::kFailed, -1, kMissingObjectError};
  const ConditionHold hold(worker->condition);
  return AwaitEnd(*worker, timeoutMs);
}

bool WorkerExitCode(Worker* worker, unsigned int& code, unsigned int& error) {
  if (worker == nullptr) {
    error = kMissingObjectError;
    return false;
  }
  const ConditionHold hold(worker->condition);
  code = worker->ended ? worker->exitCode : kStillActive;
  return true;
}

bool SetWorkerPriority(Worker* worker, unsigned int priority, unsigned int& error) {
  int failed = 0;
  if (worker == nullptr) {
    failed = ApplyPriority(gettid(), priority);
  } else {
    // Under the record's mutex a worker that has not marked itself ended is
    // alive, so its kernel id cannot name another thread yet. One that has
    // not started applies the stored priority itself.
    const ConditionHold hold(worker->condition);
    if (priority > kMaximumPriority) {
      failed = EINVAL;
    } else if (!worker->ended && worker->tid != 0) {
      failed = ApplyPriority(worker->tid, priority);
    }
  }
  error = static_cast<unsigned int>(failed);
  return failed == 0;
}

void AnnounceThreadName(const char* name, unsigned long) {
  // An empty name keeps the one the thread inherited (the program's).
  if (name == nullptr || *name == '\0') return;
  char shortName[kNameCapacity] = {};
  std::strncpy(shortName, name, kNameCapacity - 1);
  pthread_setname_np(pthread_self(), shortName);
}

unsigned long CallingThreadId() {
  return static_cast<unsigned long>(gettid());
}

void* CallingThreadHandle() {
  return reinterpret_cast<void*>(pthread_self());
}

void SleepFor(unsigned long milliseconds) {
  timespec remaining{};
  remaining.tv_sec = static_cast<time_t>(milliseconds / 1000);
  remaining.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

void YieldCallingThread() {
  sched_yield();
}

long long TickCountMs() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

long long HighResolutionCounter() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

long long HighResolutionFrequency() {
  return kNanosecondsPerSecond;
}

}  // namespace ReZididAzi::platform
