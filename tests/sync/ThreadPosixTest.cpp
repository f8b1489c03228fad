// Thread on POSIX: kernel thread ids, names as the kernel shows them, and
// the nice values and scheduling policy of each priority.
#include <ReZididAzi/Thread.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "Signal.h"
#include "ThreadBody.h"

namespace {

using ReZididAzi::Result;
using ReZididAzi::Thread;
using rztest::Signal;
using rztest::ThreadBody;

// Starting priority for the tests that are not about priority. Those that are either call
// SetPriority on top of it or construct their thread with another value.
constexpr unsigned int kNormal = Thread::InternalPriorityNormal;

// Reads the name from the kernel's own record of the thread, not from the library. That record
// lasts only as long as the thread, and a file that cannot be opened leaves the name empty, so a
// worker's name has to be read inside its body.
std::string CommOf(unsigned long tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

TEST(ThreadPosix, CurrentThreadIdIsTheKernelId) {
  EXPECT_EQ(Thread::GetCurrentThreadID(), static_cast<unsigned long>(gettid()));
}

TEST(ThreadPosix, BodySeesItsKernelIdAndName) {
  struct Seen {
    unsigned long id = 0;
    std::string comm;
  };
  struct NameCase {
    const char* name;
    std::string comm;
  };
  // Linux keeps 16 bytes for a thread name, the terminator included, so 15 can be seen. The second
  // name fits exactly; the third must arrive cut after its 15th byte, not be refused.
  const NameCase cases[] = {
      {"camera", "camera"},
      {"exactly15-bytes", "exactly15-bytes"},
      {"a-name-of-26-bytes-in-all", "a-name-of-26-by"},
  };
  for (const NameCase& tested : cases) {
    // Declared before the thread, so destroyed after it: the body writes here through a reference,
    // and a failed ASSERT leaves the test while a worker may still run.
    Seen seen;
    ThreadBody thread(tested.name, kNormal, false, [&](ThreadBody&) {
      seen.id = Thread::GetCurrentThreadID();
      seen.comm = CommOf(seen.id);
      return Result(ReZididAzi::OK);
    });
    ASSERT_TRUE(thread.StartThread().IsOK());
    ASSERT_TRUE(thread.WaitUntilSignaled().IsOK());
    // The body has returned by now, yet the Thread still answers with that worker's id.
    EXPECT_EQ(seen.id, thread.GetThreadID()) << tested.name;
    EXPECT_NE(seen.id, Thread::GetCurrentThreadID());
    EXPECT_EQ(seen.comm, tested.comm);
  }
}

TEST(ThreadPosix, UnnamedThreadKeepsTheProgramsName) {
  std::string comm;
  ThreadBody thread(nullptr, kNormal, false, [&](ThreadBody&) {
    comm = CommOf(Thread::GetCurrentThreadID());
    return Result(ReZididAzi::OK);
  });
  ASSERT_TRUE(thread.StartThread().IsOK());
  ASSERT_TRUE(thread.WaitUntilSignaled().IsOK());
  // A new Linux thread inherits the name of the thread that creates it. The worker's name must
  // therefore equal that of the test's own thread, which made the call to StartThread.
  EXPECT_EQ(comm, CommOf(Thread::GetCurrentThreadID()));
}

// What the platform shows of a thread's priority.
struct Scheduling {
  // No policy has the value -1, so a body that never ran fails the policy check and cannot pass by
  // accident.
  int policy = -1;
  int nice = 0;
};

Scheduling SchedulingOfCallingThread() {
  // On Linux both calls act on one thread, not on the whole process: 0 means the caller for the
  // first, and the second takes a kernel thread id.
  return {sched_getscheduler(0), getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()))};
}

struct PriorityCase {
  unsigned int priority;
  int policy;
  int niceFromProcess;  // under SCHED_OTHER: the nice value, from the process's
};

// Where a priority puts a thread: its steps are relative to the process's
// nice value (its main thread's), within the platform's range.
int NiceOf(const PriorityCase& tested) {
  // The process id is also the main thread's kernel id. With the process at nice 5, a step of -10
  // gives -5, and a step of 19 gives 24, which is clamped to 19.
  return std::clamp(getpriority(PRIO_PROCESS, static_cast<id_t>(getpid())) + tested.niceFromProcess,
                    -20, 19);
}

void PrintTo(const PriorityCase& c, std::ostream* out) {
  *out << "priority " << c.priority;
}

class ThreadPriorities : public testing::TestWithParam<PriorityCase> {};

// A lower priority than the caller's is always allowed; a higher one needs
// the privilege to raise it.
bool MayReach(int nice) {
  const int callers = getpriority(PRIO_PROCESS, 0);
  rlimit limit{};
  getrlimit(RLIMIT_NICE, &limit);
  // RLIMIT_NICE counts upwards from nice 20. A limit of 30 allows nice values down to -10, so from
  // nice 0 priority 5 is reachable and priority 6 is not; a limit of 0 allows no raise.
  return nice >= callers || geteuid() == 0 || 20 - static_cast<int>(limit.rlim_cur) <= nice;
}

TEST_P(ThreadPriorities, WorkerAppliesTheStoredPriorityWhenItStarts) {
  const PriorityCase& tested = GetParam();
  if (!MayReach(NiceOf(tested)))
    GTEST_SKIP() << "this user may not raise a thread to nice " << NiceOf(tested);
  Scheduling seen;
  ThreadBody thread("priority", kNormal, false, [&](ThreadBody&) {
    seen = SchedulingOfCallingThread();
    return Result(ReZididAzi::OK);
  });
  EXPECT_TRUE(thread.SetPriority(tested.priority).IsOK()) << "no worker yet: only stored";
  EXPECT_EQ(thread.GetPriority(), tested.priority);
  ASSERT_TRUE(thread.StartThread().IsOK());
  ASSERT_TRUE(thread.WaitUntilSignaled().IsOK());
  EXPECT_EQ(seen.policy, tested.policy);
  // The nice value is compared under SCHED_OTHER only; the step of 0 in the SCHED_IDLE row is
  // never checked.
  if (tested.policy == SCHED_OTHER) {
    EXPECT_EQ(seen.nice, NiceOf(tested));
  }
}

TEST_P(ThreadPriorities, AppliesToALiveWorker) {
  const PriorityCase& tested = GetParam();
  if (!MayReach(NiceOf(tested)))
    GTEST_SKIP() << "this user may not raise a thread to nice " << NiceOf(tested);
  Signal changed;
  Scheduling seen;
  ThreadBody thread("live", Thread::InternalPriorityIdle, false, [&](ThreadBody&) {
    // Holds the worker inside its body until SetPriority has returned, so the change meets a live
    // thread and the reading comes after it.
    changed.Wait();
    seen = SchedulingOfCallingThread();
    return Result(ReZididAzi::OK);
  });
  ASSERT_TRUE(thread.StartThread().IsOK());
  // EXPECT, not ASSERT: leaving the test here would skip changed.Set() and destroy the thread
  // while its body still waits.
  EXPECT_TRUE(thread.SetPriority(tested.priority).IsOK());
  changed.Set();
  ASSERT_TRUE(thread.WaitUntilSignaled().IsOK());
  EXPECT_EQ(seen.policy, tested.policy);
  if (tested.policy == SCHED_OTHER) {
    EXPECT_EQ(seen.nice, NiceOf(tested));
  }
}

// For a process at nice 0 the third column is the nice value itself; elsewhere NiceOf shifts and
// clamps it.
INSTANTIATE_TEST_SUITE_P(
    Table, ThreadPriorities,
    testing::Values(PriorityCase{0, SCHED_IDLE, 0}, PriorityCase{1, SCHED_OTHER, 19},
                    PriorityCase{2, SCHED_OTHER, 10}, PriorityCase{3, SCHED_OTHER, 0},
                    PriorityCase{4, SCHED_OTHER, -5}, PriorityCase{5, SCHED_OTHER, -10},
                    PriorityCase{6, SCHED_OTHER, -20}));

}  // namespace
