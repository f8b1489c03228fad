// The sink table's dispatch under threads in a fresh process, with the
// process barrier that lets dispatches announce with plain stores, or
// without it (argv[1] "no-barrier": a seccomp filter refuses membarrier, as
// some containers do, before the first sink exists; "late-refusal": the
// filter comes after the first sink, as a sandbox entered later would
// install it). Prints one line per check; exits 0 when every check held.
// "fork" forks while another thread is inside a sink's Write.
#include <ReZididAzi/LogSink.h>
#include <ReZididAzi/Logger.h>

#include <errno.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RefuseSyscall.h"
#include "SinkScenario.h"
#include "SinkTestSupport.h"

namespace {

using rzscenario::Say;
using rztest::CheckedSink;
using rztest::LogToSinks;

// membarrier fails with ENOSYS from now on, in this process and its threads.
bool RefuseMembarrier() {
  return rztest::RefuseSyscall(__NR_membarrier, ENOSYS) &&
         syscall(__NR_membarrier, 0, 0, 0) == -1 && errno == ENOSYS;
}

// The destruction of a sink waits for its Write on another thread.
bool RemovalWaitsForTheCall() {
  return !rztest::DestroyWhileItsWriteRuns().destroyedBeforeOpen;
}

// Loggers go on while other threads construct and destroy sinks, `rounds`
// each or for `least` at least: no sink is called outside its life, and one
// alive throughout gets every record.
bool DispatchStaysSound(int rounds = 400,
                        std::chrono::milliseconds least = std::chrono::milliseconds(0)) {
  constexpr int kLoggers = 4;
  constexpr int kChurners = 2;
  const auto until = std::chrono::steady_clock::now() + least;
  CheckedSink steady;
  std::atomic<int> churnersLeft{kChurners};
  std::atomic<int> logged{0};
  std::vector<std::thread> threads;
  for (int index = 0; index < kLoggers; ++index) {
    threads.emplace_back([&churnersLeft, &logged] {
      const ReZididAzi::Logger logger(rztest::kSinkCategory, ReZididAzi::CONFIG_FROM_FILE);
      while (churnersLeft.load() > 0) {
        LogToSinks(logger, "stress");
        logged.fetch_add(1);
      }
    });
  }
  for (int index = 0; index < kChurners; ++index) {
    threads.emplace_back([&churnersLeft, rounds, until] {
      for (int round = 0; round < rounds || std::chrono::steady_clock::now() < until; ++round) {
        auto passing = std::make_unique<CheckedSink>();
        std::this_thread::yield();
        passing.reset();
      }
      churnersLeft.fetch_sub(1);
    });
  }
  for (std::thread& thread : threads) thread.join();
  return CheckedSink::Violations().load() == 0 && steady.Calls() == logged.load();
}

// fork while another thread is inside a sink's Write: the child has only
// the forking thread, so destroying that sink there returns at once, and
// the child's records still reach its sinks.
bool ChildRemovesTheSinkBeingCalled() {
  rztest::WriteGate gate;
  auto* const sink = new rztest::GatedSink(gate);
  std::thread logging([] { LogToSinks("block"); });
  rztest::WaitUntil([&gate] { return gate.entered.load(); });
  const pid_t child = fork();
  if (child == 0) {
    // Ends a removal that waits for the thread that is not there.
    alarm(20);
    delete sink;
    const CheckedSink other;
    LogToSinks("in the child");
    _exit(other.Calls() == 1 && CheckedSink::Violations().load() == 0 ? 0 : 1);
  }
  int status = 0;
  const bool ended = child > 0 && waitpid(child, &status, 0) == child;
  gate.open.store(true);
  logging.join();
  delete sink;
  if (ended && WIFSIGNALED(status)) {
    Say("child ended by signal " + std::to_string(WTERMSIG(status)));
  }
  return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "fork") {
    const bool returned = ChildRemovesTheSinkBeingCalled();
    Say(std::string("removal in the child returned: ") + (returned ? "yes" : "no"));
    return returned ? 0 : 1;
  }
  if (mode == "late-refusal") {
    // The first sink enables the barrier; the filter comes afterwards.
    delete new CheckedSink;
    if (!RefuseMembarrier()) {
      Say("seccomp unavailable");
      return 2;
    }
    Say("membarrier refused after the first sink");
    const bool waited = RemovalWaitsForTheCall();
    Say(std::string("removal waited: ") + (waited ? "yes" : "no"));
    const bool sound = DispatchStaysSound(1, std::chrono::seconds(3));
    Say(std::string("dispatch sound: ") + (sound ? "yes" : "no"));
    return waited && sound ? 0 : 1;
  }
  if (mode == "no-barrier") {
    if (!RefuseMembarrier()) {
      Say("seccomp unavailable");
      return 2;
    }
    Say("membarrier refused");
  } else if (mode != "barrier") {
    Say("usage: sink_table_scenario barrier|no-barrier|late-refusal|fork");
    return 2;
  }
  const bool waited = RemovalWaitsForTheCall();
  Say(std::string("removal waited: ") + (waited ? "yes" : "no"));
  const bool sound = DispatchStaysSound();
  Say(std::string("dispatch sound: ") + (sound ? "yes" : "no"));
  return waited && sound ? 0 : 1;
}
