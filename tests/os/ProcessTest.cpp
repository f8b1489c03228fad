// Process: the caller's ID and whether an ID belongs to a live process.
#include <ReZididAzi/OSInformation.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>
#include <thread>

namespace {

using ReZididAzi::Process;

// A forked child that waits until it is killed; reaped when it goes.
class Child {
 public:
  Child() : mPid(fork()) {
    if (mPid == 0) {
      pause();
      _exit(0);
    }
  }
  ~Child() {
    if (mPid > 0) KillAndReap();
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Pid() const {
    return mPid;
  }
  // Kills it and waits until it has ended, leaving it a zombie.
  void KillToZombie() {
    kill(mPid, SIGKILL);
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(mPid), &info, WEXITED | WNOWAIT), 0);
  }
  void KillAndReap() {
    kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
    mReaped = mPid;
    mPid = -1;
  }
  pid_t Reaped() const {
    return mReaped;
  }

 private:
  pid_t mPid;
  pid_t mReaped = -1;
};

TEST(Process, CurrentIdIsGetpid) {
  EXPECT_EQ(Process::GetCurrentProcessID(), static_cast<long long>(getpid()));
}

TEST(Process, CallerIsRunning) {
  EXPECT_TRUE(Process::IsProcessRunning(Process::GetCurrentProcessID()));
}

TEST(Process, LiveChildIsRunning) {
  Child child;
  ASSERT_GT(child.Pid(), 0);
  EXPECT_TRUE(Process::IsProcessRunning(child.Pid()));
}

TEST(Process, ZombieHasEnded) {
  Child child;
  ASSERT_GT(child.Pid(), 0);
  child.KillToZombie();
  EXPECT_FALSE(Process::IsProcessRunning(child.Pid()));
}

TEST(Process, ReapedChildIsGone) {
  Child child;
  ASSERT_GT(child.Pid(), 0);
  child.KillAndReap();
  EXPECT_FALSE(Process::IsProcessRunning(child.Reaped()));
}

// The ID is used as 32 bits: higher bits are not looked at, and a 32-bit
// value that is no positive pid_t names no process.
TEST(Process, IdIsUsedAsThirtyTwoBits) {
  const long long self = Process::GetCurrentProcessID();
  const long long notRunning[] = {-1, 0, -self, 1LL << 40, 1LL << 31, 1LL << 32};
  for (const long long pid : notRunning) EXPECT_FALSE(Process::IsProcessRunning(pid)) << pid;
  EXPECT_TRUE(Process::IsProcessRunning((1LL << 32) + self));
  EXPECT_TRUE(Process::IsProcessRunning((7LL << 40) + self));
}

// Another thread's ID is no process ID.
TEST(Process, ThreadIdIsNotAProcess) {
  std::promise<pid_t> tid;
  std::promise<void> done;
  std::thread worker([&] {
    tid.set_value(static_cast<pid_t>(syscall(SYS_gettid)));
    done.get_future().wait();
  });
  const pid_t id = tid.get_future().get();
  EXPECT_FALSE(Process::IsProcessRunning(id));
  done.set_value();
  worker.join();
}

}  // namespace
