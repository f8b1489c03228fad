// IsProcessRunning where the kernel gives no process descriptor: the probes
// that stand in must still tell a zombie from a live process. Each case runs
// in a forked probe process, which makes its subjects, then takes the
// descriptor away, by a seccomp filter (as on an old kernel or in a
// sandbox) or by using up its descriptors.
#include <ReZididAzi/OSInformation.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>

#include "RefuseSyscall.h"

namespace {

using ReZididAzi::Process;

// pidfd_open now fails as on a kernel that lacks it.
bool RefuseProcessDescriptors() {
  return rztest::RefuseSyscall(SYS_pidfd_open, ENOSYS);
}

// No descriptor can be opened any more.
bool UseUpDescriptors() {
  const rlimit none{0, 0};
  return setrlimit(RLIMIT_NOFILE, &none) == 0;
}

pid_t StartSleeper() {
  const pid_t pid = fork();
  if (pid == 0) {
    for (;;) pause();
  }
  return pid;
}

// A child that has ended and is not reaped.
pid_t StartZombie() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  siginfo_t info{};
  waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
  return pid;
}

// A zombie that is not this process's child: its parent sleeps without
// reaping it. Returns the zombie; `parent` is the sleeper to kill.
pid_t StartForeignZombie(pid_t& parent) {
  int channel[2];
  if (pipe(channel) != 0) return -1;
  parent = fork();
  if (parent == 0) {
    const pid_t zombie = StartZombie();
    if (write(channel[1], &zombie, sizeof zombie) != sizeof zombie) _exit(1);
    for (;;) pause();
  }
  pid_t zombie = -1;
  if (read(channel[0], &zombie, sizeof zombie) != sizeof zombie) zombie = -1;
  close(channel[0]);
  close(channel[1]);
  return zombie;
}

// The answers, as letters: 1 running, 0 not; "!" when the restriction
// could not be applied.
std::string AnswersUnder(bool (*restrict)()) {
  int channel[2];
  if (pipe(channel) != 0) return "pipe";
  const pid_t probe = fork();
  if (probe == 0) {
    pid_t foreignParent = -1;
    const pid_t sleeper = StartSleeper();
    const pid_t zombie = StartZombie();
    const pid_t foreign = StartForeignZombie(foreignParent);
    const pid_t reaped = StartZombie();
    waitpid(reaped, nullptr, 0);
    std::string answers = "!";
    if (restrict()) {
      answers.clear();
      for (const pid_t pid : {getpid(), sleeper, zombie, foreign, reaped}) {
        answers += Process::IsProcessRunning(pid) ? '1' : '0';
      }
    }
    kill(sleeper, SIGKILL);
    kill(foreignParent, SIGKILL);
    if (write(channel[1], answers.data(), answers.size()) < 0) _exit(1);
    _exit(0);
  }
  close(channel[1]);
  std::string answers;
  char buffer[64];
  for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
    answers.append(buffer, got);
  close(channel[0]);
  waitpid(probe, nullptr, 0);
  return answers;
}

// In order: the probe itself, a live child, a zombie child, a zombie of
// another parent, a reaped child.
TEST(ProcessFallback, WithoutProcessDescriptorsZombiesHaveEnded) {
  EXPECT_EQ(AnswersUnder(&RefuseProcessDescriptors), "11000");
}

// With no descriptor at all the status file cannot be read either: an own
// child is still told right, another parent's zombie is taken as running.
TEST(ProcessFallback, WithoutAnyDescriptorOwnChildrenAreToldRight) {
  EXPECT_EQ(AnswersUnder(&UseUpDescriptors), "11010");
}

}  // namespace
