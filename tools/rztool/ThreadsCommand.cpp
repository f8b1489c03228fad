// rztool threads [PRIORITY]: a worker thread's id, name, priority and exit
// code, and a periodic timer's calls with their lateness.
#include <ReZididAzi/Thread.h>
#include <ReZididAzi/Timer.h>

#include <atomic>
#include <cstdio>
#include <optional>
#include <string>

#include "Arguments.h"
#include "Commands.h"

namespace rztool {
namespace {

using ReZididAzi::Result;
using ReZididAzi::Thread;

// Runs one worker thread to its end and prints what it reports, then lets a 20 ms periodic timer
// fire and prints how late its first five calls came. The worker hands back its thread id through
// an atomic member, and the timer callback fills a shared record through its context pointer. The
// timer part runs only when the worker part returned 0.
constexpr unsigned int kTimerPeriodMs = 20;
constexpr int kTimerCalls = 5;

class Worker : public Thread {
 public:
  explicit Worker(unsigned int priority) : Thread("rztool-worker", priority, false) {}
  ~Worker() override {
    // Function writes seenId, which is gone once this destructor ends, so the wait has to happen
    // here and not in the base class.
    WaitUntilSignaled();
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  Result Function() override {
    seenId = GetCurrentThreadID();
    // A body's result code becomes the exit code.
    return Result(ReZididAzi::TIMEOUT);
  }

  std::atomic<unsigned long> seenId{0};
};

struct TimerCalls {
  long long startedMicro = 0;
  std::atomic<int> count{0};
  std::atomic<long long> firedMicro[kTimerCalls] = {};
};

void RecordCall(void* context) {
  auto& calls = *static_cast<TimerCalls*>(context);
  // fetch_add hands out the slot, so overlapping calls write different entries. A sixth call gets
  // index 5: it is counted but not stored, which keeps the array in bounds.
  const int index = calls.count.fetch_add(1);
  if (index < kTimerCalls) calls.firedMicro[index] = Thread::GetTickCountMicro();
}

int ShowWorker(unsigned int priority) {
  Worker worker(priority);
  // A refusal is only printed; the worker is started all the same.
  const Result set = worker.SetPriority(priority);
  if (!set.IsOK()) std::printf("priority   refused: %s\n", set.GetCodeString());
  const Result started = worker.StartThread();
  if (!started.IsOK()) {
    std::printf("start      %s\n", started.GetCodeString());
    return 1;
  }
  worker.WaitUntilSignaled();
  std::printf("worker id  %lu (the body saw %lu)\n", worker.GetThreadID(), worker.seenId.load());
  std::printf("name       rztool-worker\n");
  std::printf("priority   %u\n", worker.GetPriority());
  std::printf("exit code  %s\n", worker.GetExitCode().GetCodeString());
  return 0;
}

int ShowTimer() {
  TimerCalls calls;
  ReZididAzi::Timer timer(kTimerPeriodMs, true, &calls, RecordCall);
  // Stamped before Start, so the time that starting takes counts as lateness.
  calls.startedMicro = Thread::GetTickCountMicro();
  if (!timer.Start().IsOK()) {
    std::printf("timer      not started\n");
    return 1;
  }
  while (calls.count < kTimerCalls) Thread::Sleep(kTimerPeriodMs);
  timer.Cancel();
  for (int i = 0; i < kTimerCalls; ++i) {
    // Call i is due i + 1 periods after the start: 20000 us for the first, 100000 us for the
    // fifth. A negative difference means the call came early.
    const long long due = calls.startedMicro + (i + 1) * kTimerPeriodMs * 1000LL;
    std::printf("timer call %d: %lld us late\n", i + 1, calls.firedMicro[i].load() - due);
  }
  return 0;
}

}  // namespace

int RunThreads(const Args& args) {
  unsigned int priority = Thread::InternalPriorityNormal;
  if (!args.empty()) {
    std::string why;
    // A priority off the scale is a wrong call, not a refusal of the system.
    const std::optional<std::uint64_t> value =
        ParseUnsigned(args[0], Thread::InternalPriorityMaximum, why);
    if (!value) return Refuse(why);
    priority = static_cast<unsigned int>(*value);
  }
  if (const int code = ShowWorker(priority); code != 0) return code;
  return ShowTimer();
}

}  // namespace rztool
