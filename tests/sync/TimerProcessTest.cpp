// The timer queue of a fresh process: its end while a call runs, and the
// scheduling of the queue's threads whatever thread started them.
#include <ReZididAzi/Thread.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "ChildProcess.h"

namespace {

using ReZididAzi::Thread;
using rztest::ChildProcess;
using rztest::ChildResult;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Whether this process may raise a thread's priority: what the queue needs
// to take a thread started at Idle back to the process's scheduling.
bool MayRaisePriorities() {
  rlimit limit{};
  getrlimit(RLIMIT_NICE, &limit);
  return geteuid() == 0 || limit.rlim_cur >= 40;
}

// The end of the process does not wait for a call that runs (one that never
// returns here), as the platform's pool does not on Windows.
TEST(TimerProcesses, ProcessEndsWhileACallRuns) {
  ChildProcess child(RZ_SCENARIO_TIMER);
  child.Arg("exit");
  ASSERT_TRUE(child.Start());
  ASSERT_TRUE(child.WaitForOutput("leaving")) << "the call never ran";
  const bool ended = child.AwaitEnd(std::chrono::seconds(20));
  EXPECT_TRUE(ended) << "the process end waits for the running call";
  if (!ended) child.Kill();
  const ChildResult result = child.Wait();
  if (ended) {
    EXPECT_EQ(result.exitCode, 0) << result.err;
  }
}

// The child of a fork has none of the queue's threads: it ends through exit
// all the same, a timer it starts makes its calls, and the ones it inherited
// make none there but can be cancelled, also the one whose call ran in the
// parent at the fork.
TEST(TimerProcesses, ChildOfAForkHasAQueueOfItsOwn) {
  ChildProcess child(RZ_SCENARIO_TIMER);
  child.Arg("fork");
  const ChildResult result = child.Run();
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_TRUE(Has(result.out, "child=0\n")) << result.out;
  EXPECT_TRUE(Has(result.out, "inherited=0\n")) << result.out;
  EXPECT_TRUE(Has(result.out, "own=called\n")) << result.out;
}

// A plug-in's static initialiser starts a Timer under the loader's lock
// while another thread starts the process's first one: neither waits for the
// other.
TEST(TimerProcesses, FirstTimerWhileAPluginStartsOneUnderTheLoadersLock) {
  ChildProcess child(RZ_SCENARIO_TIMER);
  child.Arg("plugin").Arg(RZ_TIMER_PLUGIN);
  const ChildResult result = child.Run();
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_TRUE(Has(result.out, "plugin=1\n")) << result.out;
  EXPECT_TRUE(Has(result.out, "first=1\n")) << result.out;
}

struct StarterCase {
  unsigned int priority;
  bool needsPrivilege;  // to take the queue's threads back up from it
};

void PrintTo(const StarterCase& c, std::ostream* out) {
  *out << "priority " << c.priority;
}

class TimerScheduling : public testing::TestWithParam<StarterCase> {};

// The queue's first threads start from a Thread at a priority of its own:
// its calls, on the first pool thread and on one the pool made later, run
// with the process's scheduling all the same.
TEST_P(TimerScheduling, CallsRunWithTheProcesssScheduling) {
  const StarterCase& tested = GetParam();
  if (tested.needsPrivilege && !MayRaisePriorities()) {
    GTEST_SKIP() << "without the privilege to raise priorities the queue keeps the scheduling "
                    "of a starter below the process's";
  }
  ChildProcess child(RZ_SCENARIO_TIMER);
  child.Arg("scheduling").Arg(std::to_string(tested.priority));
  const ChildResult result = child.Run();
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const std::string process = std::to_string(getpriority(PRIO_PROCESS, 0));
  ASSERT_TRUE(Has(result.out, "process=" + process)) << result.out;
  const std::string call = "call=" + std::to_string(SCHED_OTHER) + "," + process + "\n";
  const size_t first = result.out.find(call);
  EXPECT_NE(first, std::string::npos) << result.out;
  EXPECT_NE(result.out.find(call, first + 1), std::string::npos) << result.out;
}

INSTANTIATE_TEST_SUITE_P(Table, TimerScheduling,
                         testing::Values(StarterCase{Thread::InternalPriorityIdle, true},
                                         StarterCase{Thread::InternalPriorityLowest, true},
                                         StarterCase{Thread::InternalPriorityTimeCritical, false}));

}  // namespace
