// Process on Windows: the caller's ID and whether an ID belongs to a live
// process, with a child started and ended here.
#include <ReZididAzi/OSInformation.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <future>
#include <thread>

#include "ChildProcess.h"

namespace {

using ReZididAzi::Process;

TEST(ProcessWindows, CurrentIdIsTheSystemsAndRuns) {
  EXPECT_EQ(Process::GetCurrentProcessID(), static_cast<long long>(GetCurrentProcessId()));
  EXPECT_TRUE(Process::IsProcessRunning(Process::GetCurrentProcessID()));
}

TEST(ProcessWindows, ChildRunsUntilItIsEnded) {
  rztest::ChildProcess child(OS_SCENARIO);
  child.Arg("wait");
  ASSERT_TRUE(child.Start());
  ASSERT_TRUE(child.WaitForOutput("waiting"));
  EXPECT_TRUE(Process::IsProcessRunning(child.Pid()));
  child.Kill();
  child.Wait();
  EXPECT_FALSE(Process::IsProcessRunning(child.Pid()));
}

// The ID is used as 32 bits: higher bits are not looked at.
TEST(ProcessWindows, IdIsUsedAsThirtyTwoBits) {
  const long long self = Process::GetCurrentProcessID();
  for (const long long pid : {-1LL, 0LL, 1LL << 40, 1LL << 32}) {
    EXPECT_FALSE(Process::IsProcessRunning(pid)) << pid;
  }
  EXPECT_TRUE(Process::IsProcessRunning((1LL << 32) + self));
}

TEST(ProcessWindows, ThreadIdIsNotAProcess) {
  std::promise<DWORD> tid;
  std::promise<void> done;
  std::thread worker([&] {
    tid.set_value(GetCurrentThreadId());
    done.get_future().wait();
  });
  EXPECT_FALSE(Process::IsProcessRunning(tid.get_future().get()));
  done.set_value();
  worker.join();
}

}  // namespace
