// The platform thread behind Thread, and the clocks and calls about the
// calling thread.
#ifndef REZIDIDAZI_SRC_PLATFORM_THREADWORKER_H
#define REZIDIDAZI_SRC_PLATFORM_THREADWORKER_H

#include <memory>

#include "platform/WaitAnswer.h"

namespace ReZididAzi::platform {

// A started platform thread. It can be waited for any number of times; it
// is closed (and joined) when its owner lets it go.
class Worker;
struct WorkerCloser {
  void operator()(Worker* worker) const;
};
using WorkerPtr = std::unique_ptr<Worker, WorkerCloser>;

// What a worker runs; the answer is its exit code.
using WorkerEntry = unsigned int (*)(void* argument);

// Starts a thread that runs `entry(argument)` at once. Null, with the
// platform's error code in `error`, when it could not start.
WorkerPtr StartWorker(WorkerEntry entry, void* argument, unsigned int& error);

// Waits for the worker's end: 0 tests once, kWaitWithoutLimit waits without
// limit. A null worker fails as a missing object does.
WaitAnswer WaitWorker(Worker* worker, unsigned int timeoutMs);

// The exit code, or kStillActive while the thread has not ended. False, with
// the error, when it cannot be read.
constexpr unsigned int kStillActive = 259;
bool WorkerExitCode(Worker* worker, unsigned int& code, unsigned int& error);

// Applies a priority of the scale 0 to 6 to the worker, or to the calling
// thread when `worker` is null. False, with the error, when the platform
// refuses (a value beyond the scale is an invalid argument).
bool SetWorkerPriority(Worker* worker, unsigned int priority, unsigned int& error);

// Tells debuggers the calling thread's name.
void AnnounceThreadName(const char* name, unsigned long threadId);

unsigned long CallingThreadId();
void* CallingThreadHandle();
void SleepFor(unsigned long milliseconds);
void YieldCallingThread();

// Milliseconds since the system started.
long long TickCountMs();

// The high-resolution counter and its ticks per second.
long long HighResolutionCounter();
long long HighResolutionFrequency();

}  // namespace ReZididAzi::platform

#endif
