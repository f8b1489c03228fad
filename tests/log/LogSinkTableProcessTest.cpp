// The sink table in fresh processes: a dispatch announces what it reads with
// plain stores where the platform's process barrier serves the removals, and
// orders its own stores where the barrier is refused. Both ways, a removal
// waits for the call of the removed sink, and no sink is called outside its
// life; also when the barrier is refused only after the first sink. A child
// of a fork does not wait for the threads it has not.
#include <gtest/gtest.h>

#include <string>

#include "ChildProcess.h"

namespace {

using rztest::ChildProcess;
using rztest::ChildResult;

class LogSinkTableProcess : public testing::TestWithParam<const char*> {};

TEST_P(LogSinkTableProcess, RemovalWaitsAndDispatchStaysSound) {
  ChildProcess child(RZ_SINK_TABLE_SCENARIO);
  child.Arg(GetParam()).Env("QV_LOG_CONFIG", "/nonexistent/rztest/none.logcfg");
  const ChildResult result = child.Run();
  if (result.out == "seccomp unavailable\n") GTEST_SKIP() << "no seccomp filter here";
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("removal waited: yes\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("dispatch sound: yes\n"), std::string::npos) << result.out;
}

INSTANTIATE_TEST_SUITE_P(Barrier, LogSinkTableProcess,
                         testing::Values("barrier", "no-barrier", "late-refusal"),
                         [](const testing::TestParamInfo<const char*>& param) {
                           const std::string mode = param.param;
                           if (mode == "barrier") return "WithBarrier";
                           return mode == "no-barrier" ? "WithoutBarrier" : "BarrierRefusedLater";
                         });

// A child forked while another thread was inside a sink's Write does not
// wait for that call, which will never end there.
TEST(LogSinkTableFork, TheChildDoesNotWaitForTheCallsOfThreadsItHasNot) {
  ChildProcess child(RZ_SINK_TABLE_SCENARIO);
  child.Arg("fork").Env("QV_LOG_CONFIG", "/nonexistent/rztest/none.logcfg");
  const ChildResult result = child.Run();
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("removal in the child returned: yes\n"), std::string::npos)
      << result.out;
}

}  // namespace
