// ChildProcess on POSIX: fork and exec, output through pipes.
#ifndef REZIDIDAZI_TESTS_CHILDPROCESSPOSIX_H
#define REZIDIDAZI_TESTS_CHILDPROCESSPOSIX_H

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace rztest {

class ChildProcess : public ChildCommand<ChildProcess> {
 public:
  explicit ChildProcess(std::string program) : ChildCommand(std::move(program)) {}

  // Starts the child; returns false when fork failed.
  bool Start() {
    int outPipe[2];
    int errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) return false;
    std::vector<std::string> argv{mProgram};
    argv.insert(argv.end(), mArgs.begin(), mArgs.end());
    mPid = fork();
    if (mPid < 0) return false;
    if (mPid == 0) {
      dup2(outPipe[1], STDOUT_FILENO);
      dup2(errPipe[1], STDERR_FILENO);
      for (const auto& [name, value] : mEnv) {
        if (value == kUnset) {
          unsetenv(name.c_str());
        } else {
          setenv(name.c_str(), value.c_str(), 1);
        }
      }
      std::vector<char*> raw;
      for (std::string& word : argv) raw.push_back(word.data());
      raw.push_back(nullptr);
      execv(mProgram.c_str(), raw.data());
      _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    mOut = outPipe[0];
    mErr = errPipe[0];
    return true;
  }

  pid_t Pid() const {
    return mPid;
  }

  // Reads standard output until `text` appears (or the child closes it, or
  // `timeoutMs` passes); returns whether it appeared.
  bool WaitForOutput(const std::string& text, int timeoutMs = 30000) {
    while (mResult.out.find(text) == std::string::npos) {
      if (!ReadSome(timeoutMs)) return false;
    }
    return true;
  }

  // Reads until the child has closed its output, as it does when it ends;
  // false when that took longer than `bound`.
  bool AwaitEnd(std::chrono::milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (mOut >= 0 || mErr >= 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      ReadSome(static_cast<int>(left.count()));
    }
    return true;
  }

  void Kill(int sig = SIGKILL) {
    if (mPid > 0) kill(mPid, sig);
  }

  // Waits for the child's end and collects everything it printed.
  ChildResult Wait() {
    while (ReadSome(-1)) {
    }
    int status = 0;
    if (mPid > 0 && waitpid(mPid, &status, 0) == mPid) {
      if (WIFEXITED(status)) mResult.exitCode = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) mResult.signal = WTERMSIG(status);
      mPid = -1;
    }
    CloseFd(mOut);
    CloseFd(mErr);
    return mResult;
  }

  // Start and Wait in one call.
  ChildResult Run() {
    if (!Start()) return {};
    return Wait();
  }

  ~ChildProcess() {
    if (mPid > 0) {
      kill(mPid, SIGKILL);
      Wait();
    }
    CloseFd(mOut);
    CloseFd(mErr);
  }

  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

 private:
  static void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }

  // Reads what is available on either pipe; false once both are closed or
  // nothing came within the timeout.
  bool ReadSome(int timeoutMs) {
    pollfd fds[2] = {{mOut, POLLIN, 0}, {mErr, POLLIN, 0}};
    if (mOut < 0 && mErr < 0) return false;
    if (poll(fds, 2, timeoutMs) <= 0) return false;
    bool any = false;
    any |= Drain(fds[0], mOut, mResult.out);
    any |= Drain(fds[1], mErr, mResult.err);
    return any || mOut >= 0 || mErr >= 0;
  }

  static bool Drain(const pollfd& entry, int& fd, std::string& into) {
    if (fd < 0 || entry.revents == 0) return false;
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) {
      CloseFd(fd);
      return false;
    }
    into.append(buffer, static_cast<size_t>(got));
    return true;
  }

  pid_t mPid = -1;
  int mOut = -1;
  int mErr = -1;
  ChildResult mResult;
};

}  // namespace rztest

#endif
