// Named mutexes shared between processes, and statics used outside their
// lifetime: each case in fresh processes.
#include <ReZididAzi/Mutex.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "NamedMutexSupport.h"
#include "Signal.h"

namespace {

using ReZididAzi::Mutex;
using ReZididAzi::Result;
using rztest::ChildProcess;
using rztest::ChildResult;

// The first argument given to this program picks its role, such as hold, try, wait or count; the
// arguments after it start with the mutex name.
const char* const kScenario = RZ_SCENARIO_MUTEX;
const char* const kStaticScenario = RZ_SCENARIO_MUTEX_STATIC;

using rztest::KillNow;
using rztest::NameHasObject;
using rztest::WasKilled;

// The added prefix keeps these names apart from those other tests build from the same word.
std::string UniqueName(const std::string& what) {
  return rztest::UniqueMutexName("process." + what);
}

std::unique_ptr<ChildProcess> StartScenario(const std::vector<std::string>& args) {
  auto child = std::make_unique<ChildProcess>(kScenario);
  for (const std::string& arg : args) child->Arg(arg);
  // Not an ASSERT, which cannot be used in a function that returns a value. A child that failed to
  // start is still returned, and the test is already marked as failed.
  EXPECT_TRUE(child->Start());
  return child;
}

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Each child adds to a number in a shared file under the named mutex. Two holders at once would
// lose updates, and the total would fall short of 4 * 2000 = 8000.
TEST(MutexProcesses, ExcludeEachOther) {
  const std::string name = UniqueName("count");
  const rztest::TempDir folder;
  const std::filesystem::path counter = folder.Path() / "counter";
  {
    std::ofstream out(counter, std::ios::binary);
    const long zero = 0;
    // The file holds the raw bytes of one long and is read back the same way below.
    out.write(reinterpret_cast<const char*>(&zero), sizeof zero);
  }
  constexpr int kProcesses = 4;
  constexpr int kTimes = 2000;
  std::vector<std::unique_ptr<ChildProcess>> children;
  for (int i = 0; i < kProcesses; ++i) {
    // The children are all started before the first is waited for, so that they can contend with
    // each other.
    children.push_back(StartScenario({"count", name, counter.string(), std::to_string(kTimes)}));
  }
  for (auto& child : children) {
    const ChildResult result = child->Wait();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("counted"), std::string::npos);
  }
  // A read that fails leaves a value other than the expected total, so it cannot pass unnoticed.
  long total = 0;
  std::ifstream in(counter, std::ios::binary);
  in.read(reinterpret_cast<char*>(&total), sizeof total);
  EXPECT_EQ(total, long{kProcesses} * kTimes);
  EXPECT_FALSE(NameHasObject(name));
}

// Another process holds the mutex, and both a third process and this one must time out on it. Then
// the holder is killed while a thread here is blocked in Wait, and that wait must end with the
// mutex recovered.
TEST(MutexProcesses, HolderInAnotherProcessBlocksAndIsRecoveredWhenKilled) {
  const std::string name = UniqueName("kill");
  auto holder = StartScenario({"hold", name});
  ASSERT_TRUE(holder->WaitForOutput("held=OK"));
  EXPECT_TRUE(holder->WaitForOutput("created=1 valid=1"));

  const ChildResult probe = StartScenario({"try", name})->Wait();
  EXPECT_NE(probe.out.find("created=0 valid=1"), std::string::npos) << probe.out;
  EXPECT_NE(probe.out.find("result=TIMEOUT"), std::string::npos) << probe.out;

  // Starts as true, so that a false below must have been written by the constructor.
  bool created = true;
  auto owned = std::make_unique<Mutex>(&created, name.c_str());
  Mutex& mutex = *owned;
  EXPECT_FALSE(created);
  ASSERT_TRUE(mutex.IsValid());
  EXPECT_EQ(mutex.Wait_ms(0).GetCode(), ReZididAzi::TIMEOUT);

  // Written by the waiting thread and read after its join, so it needs no lock of its own.
  Result waited;
  rztest::Signal done;
  std::thread waiter([&] {
    waited = mutex.Wait();
    done.Set();
  });
  // Gives the thread time to block, so that the kill ends a wait already under way.
  rztest::LetOthersRun();
  EXPECT_FALSE(done.IsSet());
  KillNow(*holder);
  EXPECT_TRUE(WasKilled(holder->Wait()));
  EXPECT_TRUE(done.Wait());
  waiter.join();
  EXPECT_TRUE(waited.IsOK()) << waited.GetCodeString();
  // Release returns true when it fails. Ownership belongs to a thread, not to the process, so this
  // thread cannot release what the waiter took.
  EXPECT_TRUE(mutex.Release()) << "the waiting thread owned it and has ended";
  EXPECT_TRUE(mutex.Wait().IsOK()) << "recovered again: the waiting thread ended holding it";
  EXPECT_FALSE(mutex.Release());
  // Closes the last object of this name, after which the name itself must be gone.
  owned.reset();
  EXPECT_FALSE(NameHasObject(name));
}

// The exit clean-up destroys the Mutex while a worker thread still holds
// it; this process keeps the object open meanwhile, and must recover the
// hold once the other process is gone.
TEST(MutexProcesses, HoldOfAProcessThatEndsNormallyIsRecovered) {
  const std::string name = UniqueName("exitheld");
  {
    Mutex mutex(nullptr, name.c_str());
    ASSERT_TRUE(mutex.IsValid());
    const ChildResult holder = StartScenario({"exit-held", name})->Wait();
    ASSERT_EQ(holder.exitCode, 0) << holder.err;
    EXPECT_NE(holder.out.find("held=OK"), std::string::npos) << holder.out;
    // The limit of ten seconds turns a recovery that never comes into a failed test instead of a
    // hang.
    EXPECT_TRUE(mutex.Wait_ms(10000).IsOK());
    EXPECT_FALSE(mutex.Release());
  }
  EXPECT_FALSE(NameHasObject(name));
}

// The waiter keeps its object open until the close file appears. That lets the test decide which
// process is the last to close the name.
TEST(MutexProcesses, WaitingProcessRecoversFromAKilledHolder) {
  const std::string name = UniqueName("killwait");
  const rztest::TempDir folder;
  const std::string closeWhen = (folder.Path() / "close").string();
  auto holder = StartScenario({"hold", name});
  ASSERT_TRUE(holder->WaitForOutput("held=OK"));
  auto waiter = StartScenario({"wait", name, closeWhen});
  // The holder may be killed only after the waiter has announced its wait, or there would be
  // nobody for it to block.
  ASSERT_TRUE(waiter->WaitForOutput("waiting"));
  rztest::LetOthersRun();
  KillNow(*holder);
  EXPECT_TRUE(waiter->WaitForOutput("result=OK"));
  // A dying process gives up its locks before its files: the waiter closes
  // once the holder is gone entirely, so that it sees itself the last.
  holder->Wait();
  // The file's existence is the signal. The temporary stream closes at the end of the statement,
  // so the file is complete by then.
  std::ofstream(closeWhen).put('\n');
  const ChildResult result = waiter->Wait();
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.out.find("created=0 valid=1"), std::string::npos) << result.out;
  EXPECT_FALSE(NameHasObject(name));
}

// Killed processes run no clean-up, so the object may stay behind under its name. The next Mutex
// must not join such a leftover but report that it created the lock, first after one killed
// holder, then after a holder and a blocked waiter.
TEST(MutexProcesses, ObjectOfKilledHoldersIsMadeAfresh) {
  const std::string name = UniqueName("stale");
  for (int holders = 1; holders <= 2; ++holders) {
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (int i = 0; i < holders; ++i) {
      children.push_back(StartScenario({"hold", name}));
      // The second one blocks in its wait; it holds the object all the same.
      ASSERT_TRUE(children.back()->WaitForOutput("created=" + std::to_string(i == 0 ? 1 : 0)));
    }
    for (auto& child : children) KillNow(*child);
    for (auto& child : children) child->Wait();
    // Whether the leftover is still there differs by platform, and the constant states what to
    // expect. The rest of the test holds in both cases.
    EXPECT_EQ(NameHasObject(name), rztest::kKilledHoldersLeaveTheObject);

    bool created = false;
    {
      Mutex mutex(&created, name.c_str());
      EXPECT_TRUE(created) << holders;
      EXPECT_TRUE(mutex.Wait_ms(0).IsOK());
      EXPECT_FALSE(mutex.Release());
      // A second process must find the fresh object, not create one of its own.
      const ChildResult probe = StartScenario({"try", name})->Wait();
      EXPECT_NE(probe.out.find("created=0 valid=1"), std::string::npos) << probe.out;
    }
    EXPECT_FALSE(NameHasObject(name));
  }
}

// Eight processes open the same name at about the same moment, and exactly one may say it created
// the lock. The go file starts them together; the release file keeps them open until the last has
// succeeded.
TEST(MutexProcesses, ExactlyOneOfManyRacingCreators) {
  const std::string name = UniqueName("race");
  constexpr int kProcesses = 8;
  for (int round = 0; round < 5; ++round) {
    const rztest::TempDir folder;
    const std::string go = (folder.Path() / "go").string();
    const std::string release = (folder.Path() / "release").string();
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (int i = 0; i < kProcesses; ++i)
      children.push_back(StartScenario({"race", name, go, release}));
    std::ofstream(go).put('\n');
    // No child may close before this loop is done. If the objects open so far were closed early,
    // the name would vanish and a later child would rightly create it again, giving a second
    // created=1.
    for (auto& child : children) ASSERT_TRUE(child->WaitForOutput("valid=1"));
    std::ofstream(release).put('\n');
    std::string all;
    for (auto& child : children) all += child->Wait().out;
    // The outputs are joined, so the counts cover the whole round: one created=1 and seven times
    // created=0.
    EXPECT_EQ(CountOf(all, "created=1"), 1u) << all;
    EXPECT_EQ(CountOf(all, "created=0"), size_t{kProcesses - 1}) << all;
    EXPECT_FALSE(NameHasObject(name)) << round;
  }
}

// The child uses static mutexes before their construction and after their destruction and prints
// what each operation returned. A process of its own is needed because those moments lie outside
// main.
TEST(MutexStatics, WaitsOutsideTheLifetimeFailAndTouchNothing) {
  ChildProcess child(kStaticScenario);
  const ChildResult result = child.Run();
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string notAllocated =
      "UNEXPECTED_EXCEPTION [Mutex is not allocated yet - may be caused by static initialization]";
  // The same text is expected at each stage. Release=1 means that the release failed, and the two
  // zeros mean not valid and not locked.
  const std::string expected = "Wait=" + notAllocated + " Wait_ms(0)=" + notAllocated +
                               " Wait_ms(5)=" + notAllocated + " Release=1 IsValid=0 LockScope=0";
  EXPECT_NE(result.out.find("before construction: " + expected), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("in main: 1"), std::string::npos) << result.out;
#if defined(_WIN32)
  // No code of the program runs after the DLL's detach, and the debugger
  // output is not the standard error there.
  return;
#endif
  // The leading line break matters: without it, the text would also match inside the "logger mutex
  // after destruction" line.
  EXPECT_NE(result.out.find("\nafter destruction: " + expected), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("logger mutex after destruction: " + expected), std::string::npos)
      << result.out;
  // The logger's own mutex reports on the debugger output, not through a
  // Logger (that would wait on it again).
  for (const char* function : {"ReZididAzi::Mutex::Wait: ", "ReZididAzi::Mutex::Wait_ms: "}) {
    EXPECT_NE(
        result.err.find(std::string(function) +
                        "Mutex is not allocated yet - may be caused by static initialization"),
        std::string::npos)
        << result.err;
  }
  // The exact number makes a missing report fail as well as a repeated one.
  EXPECT_EQ(CountOf(result.err, "Mutex is not allocated yet"), 4u) << result.err;
}

}  // namespace
