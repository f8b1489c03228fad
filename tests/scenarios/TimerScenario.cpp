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
//   timer_scenario fork        forks while a periodic timer calls and a
//                              call of another one runs; the child prints
//                              "inherited=N" (calls of the parent's timers
//                              made in the child) and "own=called" or
//                              "own=silent" (a timer it started), cancels the inherited
//                              timers and ends through exit; the parent
//                              prints "child=STATUS" ("child=hung" when it
//                              had not ended after 20 s)
//   timer_scenario plugin PATH one thread loads the plug-in PATH, whose
//                              static initialiser starts a Timer under the
//                              loader's lock, while the other starts the
//                              process's first Timer: "plugin=STARTED" and
//                              "first=STARTED" (1 or 0), or "deadlock"
#include <ReZididAzi/Thread.h>
#include <ReZididAzi/Timer.h>
#include <dlfcn.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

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

void Count(void* calls) {
  ++*static_cast<std::atomic<int>*>(calls);
}

// Runs until the parent lets it end; the child never does.
void RunUntilLetGo(void* letGo) {
  auto& flag = *static_cast<std::atomic<int>*>(letGo);
  flag = 1;
  while (flag != 2) Thread::Sleep(1);
}

int RunForkChild(std::atomic<int>& inheritedCalls, Timer& periodic, Timer& running) {
  inheritedCalls = 0;
  std::atomic<int> ownCalls{0};
  Timer own(1, true, &ownCalls, Count);
  if (!own.Start().IsOK()) return 3;
  for (int i = 0; i < 20000 && ownCalls < 3; ++i) Thread::Sleep(1);
  own.Cancel();
  Thread::Sleep(50);
  Say("inherited=" + std::to_string(inheritedCalls.load()));
  Say(ownCalls >= 3 ? "own=called" : "own=silent");
  periodic.Cancel();
  running.Cancel();
  std::exit(0);
}

int RunFork() {
  std::atomic<int> calls{0};
  std::atomic<int> letGo{0};
  Timer periodic(1, true, &calls, Count);
  Timer running(0, false, &letGo, RunUntilLetGo);
  if (!periodic.Start().IsOK() || !running.Start().IsOK()) return 3;
  while (calls < 3 || letGo == 0) Thread::Sleep(1);
  const pid_t child = fork();
  if (child < 0) return 4;
  if (child == 0) return RunForkChild(calls, periodic, running);
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 2000 && !ended; ++i) {
    ended = waitpid(child, &status, WNOHANG) == child;
    if (!ended) Thread::Sleep(10);
  }
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  Say(ended ? "child=" + std::to_string(status) : "child=hung");
  letGo = 2;
  return 0;
}

// Thread B opens the plug-in, whose initialiser (run under the loader's
// lock) writes to the pipe named by RZ_PLUGIN_SIGNAL_FD, waits a little and
// starts a Timer; thread A then starts the process's first Timer. Both end
// unless they deadlock.
int RunPlugin(const char* plugin) {
  int signal[2];
  if (::pipe(signal) != 0) return 4;
  ::setenv("RZ_PLUGIN_SIGNAL_FD", std::to_string(signal[1]).c_str(), 1);
  std::mutex mutex;
  std::condition_variable changed;
  int finished = 0;
  const auto finish = [&] {
    const std::lock_guard<std::mutex> hold(mutex);
    ++finished;
    changed.notify_all();
  };
  bool first = false;
  std::thread a([&] {
    char byte = 0;
    if (::read(signal[0], &byte, 1) == 1) {
      Timer timer(1000, false, nullptr, [](void*) {});
      first = timer.Start().IsOK();
    }
    finish();
  });
  void* loaded = nullptr;
  std::thread b([&] {
    loaded = ::dlopen(plugin, RTLD_NOW);
    finish();
  });
  {
    std::unique_lock<std::mutex> hold(mutex);
    // A watchdog, not a measurement: a deadlock never ends.
    if (!changed.wait_for(hold, std::chrono::seconds(20), [&] { return finished == 2; })) {
      Say("deadlock");
      ::_exit(3);
    }
  }
  a.join();
  b.join();
  if (loaded == nullptr) return 5;
  const auto started = reinterpret_cast<int (*)()>(::dlsym(loaded, "TimerPluginStarted"));
  Say("plugin=" + std::to_string(started != nullptr ? started() : -1));
  Say("first=" + std::to_string(first ? 1 : 0));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "exit") return RunExit();
  if (command == "fork") return RunFork();
  if (command == "plugin" && argc > 2) return RunPlugin(argv[2]);
  if (command == "scheduling" && argc > 2) {
    return RunScheduling(static_cast<unsigned int>(std::strtoul(argv[2], nullptr, 10)));
  }
  std::fprintf(stderr, "usage: %s exit | scheduling PRIORITY | fork | plugin PATH\n", argv[0]);
  return 64;
}
