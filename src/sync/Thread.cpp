#include <ReZididAzi/Thread.h>

#include <ReZididAzi/Logger.h>

#include <new>

#include "platform/ThreadWorker.h"
#include "sync/SignalWait.h"
#include "sync/ThreadData.h"
#include "sync/ThreadLog.h"
#include "sync/Ticks.h"

namespace ReZididAzi {

const unsigned int Thread::InternalPriorityIdle;
const unsigned int Thread::InternalPriorityLowest;
const unsigned int Thread::InternalPriorityBelowNormal;
const unsigned int Thread::InternalPriorityNormal;
const unsigned int Thread::InternalPriorityAboveNormal;
const unsigned int Thread::InternalPriorityHighest;
const unsigned int Thread::InternalPriorityTimeCritical;
const unsigned int Thread::InternalPriorityMinimum;
const unsigned int Thread::InternalPriorityMaximum;

namespace {

constexpr const char* kLibraryCategory = "ReZididAzi";

// The worker's entry routine: the body's code is the exit code.
unsigned int WorkerEntry(void* thread) {
  return static_cast<Thread*>(thread)->ThreadFunction().GetCode();
}

// Returns once the worker of `run` has started (or ended). A worker that
// takes longer is awaited on the event, or, without one (it could not be
// made, or its wait failed), by looking every millisecond: the body must not meet an object that
// its owner, told that the worker runs, has begun to destroy. A new worker runs within some tens of
// microseconds: a start looks for it that long before it sleeps on the event, as a caller of a
// plain thread would. Sleeping costs more than the start itself on a loaded machine: the wake-up of
// the sleeping caller comes late.
constexpr long long kStartSpinMicroseconds = 200;

bool SpinUntilStarted(const ThreadData& data, unsigned long run) {
  const long long until = Thread::GetTickCountMicro() + kStartSpinMicroseconds;
  while (data.startedRuns != run) {
    if (Thread::GetTickCountMicro() > until) return false;
    platform::YieldCallingThread();
  }
  return true;
}

void AwaitStart(ThreadData& data, unsigned long run) {
  if (SpinUntilStarted(data, run)) return;
  if (data.startedEvent != nullptr) data.startedEvent->Wait();
  while (data.startedRuns != run) {
    if (platform::WaitWorker(data.threadHandle.get(), 1).outcome !=
        platform::WaitOutcome::kTimedOut) {
      return;
    }
  }
}

}  // namespace

Thread::Thread(const char* name, unsigned int priority, bool enableLogging)
    : mData(nullptr), logger(enableLogging ? Logger::Create(kLibraryCategory) : nullptr) {
  mData = new ThreadData(name, priority, logger);
  detail::ThreadInfo(logger, RZ_HERE("ReZididAzi::Thread::Thread"),
                     "Created thread %s with priority %u", mData->name.c_str(), priority);
}

Thread::~Thread() {
  if (mData->threadHandle != nullptr) {
    platform::WaitWorker(mData->threadHandle.get(), platform::kWaitWithoutLimit);
    mData->threadHandle.reset();
  }
  delete mData;
  mData = nullptr;
  Logger::Free(logger);
}

Result Thread::StartThread() {
  constexpr const char* kFunction = "ReZididAzi::Thread::StartThread";
  detail::ThreadInfo(logger, RZ_HERE(kFunction), "Start Thread");
  if (mData->threadHandle != nullptr) {
    // A body that still runs is waited for, not asked to stop; a stop asked
    // for before this start still reaches it, since the flag is cleared
    // only once it has ended.
    platform::WaitWorker(mData->threadHandle.get(), platform::kWaitWithoutLimit);
    const GateHold hold(mData->priorityLock);
    mData->threadHandle.reset();
  }
  mData->stopping = false;
  if (mData->startedEvent == nullptr) mData->startedEvent.reset(new (std::nothrow) Event(false));
  // A start whose wait failed may have left its worker's Set behind.
  if (mData->startedEvent != nullptr) mData->startedEvent->Reset();
  const unsigned long run = mData->startedRuns + 1;
  unsigned int error = 0;
  {
    // The worker applies its priority under this lock, before its body:
    // a SetPriority from the body, or from anywhere, finds the handle.
    const GateHold hold(mData->priorityLock);
    mData->threadHandle = platform::StartWorker(WorkerEntry, this, error);
  }
  if (mData->threadHandle == nullptr) {
    // The worker before, if any, is let go: there is none to wait for.
    mData->threadId = 0;
    return detail::ThreadFail(logger, THREAD_ERROR, RZ_HERE(kFunction),
                              "Cannot start the thread. Error = %u", error);
  }
  AwaitStart(*mData, run);
  return Result(OK);
}

Result Thread::StopThread() {
  detail::ThreadInfo(logger, RZ_HERE("ReZididAzi::Thread::StopThread"), "Stop Thread");
  if (mData->threadHandle == nullptr) return Result(THREAD_ERROR);
  if (WaitUntilSignaled(0).GetCode() != TIMEOUT) return Result(THREAD_ERROR);
  mData->stopping = true;
  return Result(OK);
}

Result Thread::ThreadFunction() {
  constexpr const char* kFunction = "ReZididAzi::Thread::ThreadFunction";
  Result held;
  mData->threadId = platform::CallingThreadId();
  mData->running = true;
  ++mData->startedRuns;
  if (mData->startedEvent != nullptr) mData->startedEvent->Set();
  platform::AnnounceThreadName(mData->name.c_str(), mData->threadId);
  try {
    {
      const GateHold hold(mData->priorityLock);
      mData->SetPriorityInternal(nullptr, mData->priority);
    }
    held = Function();
    if (!held.IsOK()) {
      detail::ThreadInfo(logger, RZ_HERE(kFunction),
                         "The function thread exit with error code = %d",
                         static_cast<int>(held.GetCode()));
    }
  } catch (...) {
    // The hold of priorityLock, if any, ended with its scope.
    mData->running = false;
    mData->threadId = 0;
    return detail::ThreadFail(logger, THREAD_ERROR, RZ_HERE(kFunction),
                              "Unknown error caught in the thread function");
  }
  mData->running = false;
  mData->stopping = false;
  return held;
}

Result Thread::WaitUntilSignaled() {
  if (mData->threadId == 0) return Result(OK);
  const platform::WaitAnswer answer =
      platform::WaitWorker(mData->threadHandle.get(), platform::kWaitWithoutLimit);
  if (detail::IsWaitDone(answer)) return Result(OK);
  return detail::ThreadFail(logger, UNEXPECTED_EXCEPTION,
                            RZ_HERE("ReZididAzi::Thread::WaitUntilSignaled"), "%s",
                            detail::DescribeWaitFailure(answer).text);
}

Result Thread::WaitUntilSignaled(unsigned int timeout) {
  if (mData->threadId == 0) return Result(OK);
  const platform::WaitAnswer answer = platform::WaitWorker(mData->threadHandle.get(), timeout);
  if (detail::IsWaitDone(answer)) return Result(OK);
  if (detail::IsWaitTimedOut(answer, true)) return Result(TIMEOUT);
  return detail::ThreadFail(logger, UNEXPECTED_EXCEPTION,
                            RZ_HERE("ReZididAzi::Thread::WaitUntilSignaled"), "%s",
                            detail::DescribeWaitFailure(answer).text);
}

bool Thread::IsRunning() const {
  return mData->running;
}

bool Thread::IsStopping() const {
  return mData->stopping;
}

Result Thread::GetExitCode() const {
  constexpr const char* kFunction = "ReZididAzi::Thread::GetExitCode";
  if (mData->threadId == 0) {
    return detail::ThreadFail(logger, STATE_ERROR, RZ_HERE(kFunction),
                              "The thread is not existing. Exist code was erased");
  }
  if (mData->running) {
    return detail::ThreadFail(logger, STATE_ERROR, RZ_HERE(kFunction),
                              "The thread is still running. Cannot get the exit code");
  }
  unsigned int code = 0;
  unsigned int error = 0;
  if (platform::WorkerExitCode(mData->threadHandle.get(), code, error)) return Result(code);
  return detail::ThreadFail(logger, STATE_ERROR, RZ_HERE(kFunction),
                            "Unable to retrieve the thread exit code. Error = %u", error);
}

unsigned int Thread::GetPriority() {
  const GateHold hold(mData->priorityLock);
  return mData->priority;
}

Result Thread::SetPriority(unsigned int priority) {
  if (!IsPriorityValid(priority)) {
    return detail::ThreadFail(
        logger, INVALID_ARGUMENT, RZ_HERE("ReZididAzi::Thread::SetPriority"),
        "The priority %u is out of range. The value must be between %u and %u.", priority,
        InternalPriorityMinimum, InternalPriorityMaximum);
  }
  const GateHold hold(mData->priorityLock);
  mData->priority = priority;
  if (mData->threadHandle == nullptr) return Result(OK);
  return mData->SetPriorityInternal(mData->threadHandle.get(), priority);
}

bool Thread::IsPriorityValid(unsigned int priority) {
  return priority <= InternalPriorityMaximum;
}

unsigned long Thread::GetThreadID() const {
  return mData->threadId;
}

void* Thread::GetCurrentThreadHandle() {
  return platform::CallingThreadHandle();
}

unsigned long Thread::GetCurrentThreadID() {
  return platform::CallingThreadId();
}

void Thread::Sleep(unsigned long milliseconds) {
  platform::SleepFor(milliseconds);
}

void Thread::SwitchToThread() {
  platform::YieldCallingThread();
}

long long Thread::GetTickCount() {
  return platform::TickCountMs();
}

long long Thread::GetTickCountMicro() {
  // Asked once per process; threads that come first together store the
  // same value.
  static std::atomic<long long> frequency{0};
  long long known = frequency.load(std::memory_order_relaxed);
  if (known == 0) {
    known = platform::HighResolutionFrequency();
    frequency.store(known, std::memory_order_relaxed);
  }
  return detail::ScaleToMicroseconds(platform::HighResolutionCounter(), known);
}

unsigned long long GetTimeMs() {
  return static_cast<unsigned long long>(Thread::GetTickCount());
}

}  // namespace ReZididAzi
