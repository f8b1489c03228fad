// A Thread in a process without the privilege to raise priorities, in a
// fresh process.
#include <gtest/gtest.h>
#include <sched.h>

#include <cerrno>
#include <string>

#include "ChildProcess.h"

namespace {

using rztest::ChildProcess;
using rztest::ChildResult;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ThreadProcesses, PriorityThatThePlatformRefuses) {
  ChildProcess child(RZ_SCENARIO_THREAD);
  const ChildResult result = child.Run();
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const std::string refusal =
      "Fail to set the thread priority. Probably require more privileges. Error = " +
      std::to_string(EACCES);
  EXPECT_TRUE(Has(result.out, "start=OK\n")) << result.out;
  EXPECT_TRUE(Has(result.out, "ran=1\n")) << "a refused priority does not stop the worker";
  EXPECT_TRUE(Has(result.out, "set=THREAD_ERROR|" + refusal + "\n")) << result.out;
  EXPECT_TRUE(Has(result.out, "stored=5\n")) << "the refused priority stays stored";
  const std::string record = "record=ReZididAzi::ThreadData::SetPriorityInternal|" + refusal + "\n";
  size_t records = 0;
  for (size_t at = result.out.find(record); at != std::string::npos;
       at = result.out.find(record, at + 1)) {
    ++records;
  }
  EXPECT_EQ(records, 2u) << "one at the worker's start, one from SetPriority\n" << result.out;
}

// In a process at nice 5, the priorities are steps from that nice value:
// Normal is the process's own and needs no privilege, and only a step above
// it is refused. A thread at Idle cannot leave it without the privilege.
TEST(ThreadProcesses, PrioritiesAreStepsFromTheProcesssNice) {
  ChildProcess child(RZ_SCENARIO_THREAD);
  child.Arg("niced");
  const ChildResult result = child.Run();
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const std::string expected[] = {
      "priority=0 policy=" + std::to_string(SCHED_IDLE) + " nice=5 errors=0",
      "priority=1 policy=0 nice=19 errors=0",
      "priority=2 policy=0 nice=15 errors=0",
      "priority=3 policy=0 nice=5 errors=0",
      "priority=4 policy=0 nice=5 errors=1",
      "priority=5 policy=0 nice=5 errors=1",
      "priority=6 policy=0 nice=5 errors=1",
  };
  for (const std::string& line : expected) {
    EXPECT_TRUE(Has(result.out, line + "\n")) << line << "\n" << result.out;
  }
  EXPECT_TRUE(Has(result.out,
                  "leave-idle=THREAD_ERROR|Fail to set the thread priority. Probably require more "
                  "privileges. Error = " +
                      std::to_string(EPERM) + "\n"))
      << result.out;
}

}  // namespace
