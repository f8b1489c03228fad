// Named semaphores shared between processes, a holder killed with a unit, a
// waiter killed in its wait: each case in fresh processes.
#include <ReZididAzi/Event.h>
#include <ReZididAzi/Thread.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BlockedWait.h"
#include "ChildProcess.h"
#ifndef _WIN32
#include <unistd.h>

#include "platform/posix/SharedObjectName.h"
#else
#include <process.h>
#endif

namespace {

using ReZididAzi::Semaphore;
using rztest::ChildProcess;
using rztest::ChildResult;

std::string UniqueName(const std::string& what) {
  return "rztest.semaphores." + std::to_string(getpid()) + "." + what;
}

// Whether the object of a name is still there: on POSIX its file; Windows
// keeps no trace of an object without holders.
bool ObjectRemains(const std::string& name) {
#ifdef _WIN32
  (void)name;
  return false;
#else
  char mapped[ReZididAzi::platform::kSharedNameCapacity];
  EXPECT_TRUE(ReZididAzi::platform::MapSharedObjectName(name.c_str(), geteuid(), mapped));
  return std::filesystem::exists(std::filesystem::path("/dev/shm") / (mapped + 1));
#endif
}

std::unique_ptr<ChildProcess> StartScenario(const std::string& command, const std::string& name) {
  auto child = std::make_unique<ChildProcess>(RZ_SCENARIO_SEMAPHORE);
  child->Arg(command).Arg(name);
  EXPECT_TRUE(child->Start());
  return child;
}

std::string RunScenario(const std::string& command, const std::string& name) {
  const ChildResult result = StartScenario(command, name)->Wait();
  EXPECT_EQ(result.exitCode, 0) << result.err;
  return result.out;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A unit is not owned: the killed process never gives its unit back, and
// the survivors go on with one unit less.
TEST(SemaphoreProcesses, UnitOfAKilledHolderIsNotGivenBack) {
  std::string name = UniqueName("killed");
  {
    Semaphore semaphore(2, 2, name.data());
    ASSERT_TRUE(semaphore.IsValid());
    auto holder = StartScenario("take", name);
    ASSERT_TRUE(holder->WaitForOutput("taken=OK"));
    EXPECT_TRUE(Has(RunScenario("try", name), "result=OK")) << "one unit is left";
    EXPECT_TRUE(semaphore.Wait_ms(0).IsOK());
    EXPECT_EQ(semaphore.Wait_ms(0).GetCode(), ReZididAzi::TIMEOUT);

    holder->Kill();
    holder->Wait();
    EXPECT_EQ(semaphore.Wait_ms(100).GetCode(), ReZididAzi::TIMEOUT);
    EXPECT_TRUE(Has(RunScenario("try", name), "result=TIMEOUT"));
    EXPECT_FALSE(semaphore.Release());
    EXPECT_FALSE(semaphore.Release()) << "the killed holder's unit fits under the maximum";
    EXPECT_TRUE(semaphore.Release());
  }
  EXPECT_FALSE(ObjectRemains(name));
}

TEST(SemaphoreProcesses, ReleaseWakesAWaiterInAnotherProcess) {
  std::string name = UniqueName("wake");
  Semaphore semaphore(0, 1, name.data());
  ASSERT_TRUE(semaphore.IsValid());
  auto waiter = StartScenario("wait", name);
  ASSERT_TRUE(waiter->WaitForOutput("waiting"));
  EXPECT_FALSE(semaphore.Release());
  EXPECT_TRUE(waiter->WaitForOutput("result=OK"));
  EXPECT_EQ(waiter->Wait().exitCode, 0);
  EXPECT_EQ(semaphore.Wait_ms(0).GetCode(), ReZididAzi::TIMEOUT) << "the waiter took it";
}

// A release is handed to a waiter already blocked in another process: the
// releaser's own test right after it finds nothing, in either direction.
TEST(SemaphoreProcesses, ReleaseGoesToTheWaiterAlreadyBlockedInAnotherProcess) {
  std::string name = UniqueName("handover");
  Semaphore semaphore(0, 1, name.data());
  ASSERT_TRUE(semaphore.IsValid());
  {
    auto waiter = StartScenario("wait", name);
    ASSERT_TRUE(waiter->WaitForOutput("waiting"));
    // The scenario waits on its main thread, whose id is the process's.
    const auto pid = static_cast<long>(waiter->Pid());
    ASSERT_TRUE(rztest::AwaitBlocked(pid, pid));
    EXPECT_FALSE(semaphore.Release());
    EXPECT_EQ(semaphore.Wait_ms(0).GetCode(), ReZididAzi::TIMEOUT) << "the releaser took it";
    const bool handed = waiter->WaitForOutput("result=OK");
    EXPECT_TRUE(handed) << "the blocked waiter was left waiting";
    if (!handed) semaphore.Release();
    waiter->Wait();
  }
  std::atomic<unsigned long> waiterId{0};
  ReZididAzi::Result result;
  std::thread blocked([&] {
    waiterId = ReZididAzi::Thread::GetCurrentThreadID();
    result = semaphore.Wait_ms(60000);
  });
  while (waiterId == 0) std::this_thread::yield();
  ASSERT_TRUE(rztest::AwaitBlocked(waiterId));
  const std::string out = RunScenario("handover", name);
  EXPECT_TRUE(Has(out, "release=0")) << out;
  EXPECT_TRUE(Has(out, "late=TIMEOUT")) << "the releaser took it: " << out;
  if (!Has(out, "late=TIMEOUT")) semaphore.Release();
  blocked.join();
  EXPECT_TRUE(result.IsOK());
}

TEST(SemaphoreProcesses, MaximumHoldsForEveryProcess) {
  std::string name = UniqueName("maximum");
  Semaphore semaphore(1, 1, name.data());
  ASSERT_TRUE(semaphore.IsValid());
  EXPECT_TRUE(Has(RunScenario("release", name), "release=1")) << "at its maximum";
  EXPECT_TRUE(semaphore.Wait_ms(0).IsOK());
  EXPECT_TRUE(Has(RunScenario("release", name), "release=0"));
  EXPECT_TRUE(semaphore.Wait_ms(0).IsOK());
}

// A waiter killed inside its wait leaves nothing behind that keeps the
// others from counting.
TEST(SemaphoreProcesses, WaiterKilledInItsWaitLeavesTheCountSound) {
  std::string name = UniqueName("killedwaiter");
  Semaphore semaphore(0, 3, name.data());
  ASSERT_TRUE(semaphore.IsValid());
  std::vector<std::unique_ptr<ChildProcess>> killed;
  for (int i = 0; i < 2; ++i) {
    killed.push_back(StartScenario("wait", name));
    ASSERT_TRUE(killed.back()->WaitForOutput("waiting"));
  }
  for (auto& child : killed) child->Kill();
  for (auto& child : killed) child->Wait();
  auto waiter = StartScenario("wait", name);
  ASSERT_TRUE(waiter->WaitForOutput("waiting"));
  EXPECT_FALSE(semaphore.Release());
  EXPECT_TRUE(waiter->WaitForOutput("result=OK"));
  waiter->Wait();
  EXPECT_FALSE(semaphore.Release());
  EXPECT_TRUE(semaphore.Wait_ms(0).IsOK());
  EXPECT_EQ(semaphore.Wait_ms(0).GetCode(), ReZididAzi::TIMEOUT);
}

TEST(SemaphoreProcesses, ObjectOfAKilledLastHolderIsMadeAfresh) {
  std::string name = UniqueName("afresh");
  // It made the semaphore with no unit and waits for one until killed.
  auto holder = StartScenario("wait", name);
  ASSERT_TRUE(holder->WaitForOutput("waiting"));
  holder->Kill();
  holder->Wait();
  {
    Semaphore semaphore(1, 1, name.data());
    ASSERT_TRUE(semaphore.IsValid());
    EXPECT_TRUE(semaphore.Wait_ms(0).IsOK()) << "the counts of this creator hold";
  }
  EXPECT_FALSE(ObjectRemains(name));
}

}  // namespace
