// A process whose timer queue the timer tests look at from outside: what
// happens at its end, and how its threads are scheduled. Every line it
// prints is flushed at once.
//
//   timer_scenario exit        "calling" from a call that never returns,
//                              then "leaving" as main returns: the process
//                              must end all the same
//   timer_scenario scheduling PRIORITY
//                              a Thread at PRIORITY starts the process's
//                              first Timer and a second one from its call:
//                              "call=POLICY,NICE" for each, and
//                              "process=NICE"
#include <ReZididAzi/Thread.h>
#include <ReZididAzi/Timer.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using ReZididAzi::Result;
using ReZididAzi::Thread;
using ReZididAzi::Timer;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string SchedulingOfCallingThread() {
  return std::to_string(sched_getscheduler(0)) + "," +
         std::to_string(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())));
}

void NeverReturn(void* calling) {
  static_cast<std::atomic<bool>*>(calling)->store(true);
  Say("calling");
  for (;;) Thread::Sleep(1000);
}

int RunExit() {
  std::atomic<bool> calling{false};
  Timer timer(0, false, &calling, NeverReturn);
  if (!timer.Start().IsOK()) return 3;
  while (!calling) Thread::Sleep(1);
  Say("leaving");
  // Straight to exit: the timer's destructor, which would wait, never runs.
  std::exit(0);
}

struct Seen {
  std::atomic<int> calls{0};
  std::string scheduling[2];
};

// The first call runs until the second one has: that one needs a thread
// that the pool makes meanwhile.
void Record(void* context) {
  auto& seen = *static_cast<Seen*>(context);
  const int call = seen.calls;
  seen.scheduling[call] = SchedulingOfCallingThread();
  ++seen.calls;
  for (int i = 0; call == 0 && seen.calls < 2 && i < 10000; ++i) Thread::Sleep(1);
}

// The pool's first threads come from this body, at its priority.
class Starter : public Thread {
 public:
  explicit Starter(unsigned int priority) : Thread("starter", priority, false) {}
  ~Starter() override {
    WaitUntilSignaled();
  }
  Starter(const Starter&) = delete;
  Starter& operator=(const Starter&) = delete;

  Result Function() override {
    Timer first(0, false, &seen, Record);
    if (!first.Start().IsOK()) return Result(ReZididAzi::NOT_INITIALIZED);
    while (seen.calls < 1) Sleep(1);
    Timer second(0, false, &seen, Record);
    if (!second.Start().IsOK()) return Result(ReZididAzi::NOT_INITIALIZED);
    while (seen.calls < 2) Sleep(1);
    return Result(ReZididAzi::OK);
  }

  Seen seen;
};

int RunScheduling(unsigned int priority) {
  Starter starter(priority);
  if (!starter.StartThread().IsOK()) return 3;
  starter.WaitUntilSignaled();
  if (!starter.GetExitCode().IsOK()) return 4;
  for (const std::string& call : starter.seen.scheduling) Say("call=" + call);
  Say("process=" + std::to_string(getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()))));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "exit") return RunExit();
  if (command == "scheduling" && argc > 2) {
    return RunScheduling(static_cast<unsigned int>(std::strtoul(argv[2], nullptr, 10)));
  }
  std::fprintf(stderr, "usage: %s exit | scheduling PRIORITY\n", argv[0]);
  return 64;
}
