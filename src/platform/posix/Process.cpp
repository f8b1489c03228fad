#include <ReZididAzi/OSInformation.h>

#include <poll.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <limits>

namespace ReZididAzi {
namespace {

// A process file descriptor, closed when it goes.
class ProcessHandle {
 public:
  explicit ProcessHandle(pid_t pid) : mFd(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))) {}
  ~ProcessHandle() {
    if (mFd >= 0) close(mFd);
  }
  ProcessHandle(const ProcessHandle&) = delete;
  ProcessHandle& operator=(const ProcessHandle&) = delete;

  bool IsOpen() const {
    return mFd >= 0;
  }

  // The descriptor turns readable when the process has ended, zombies
  // included.
  bool HasEnded() const {
    pollfd entry{mFd, POLLIN, 0};
    return poll(&entry, 1, 0) != 0;
  }

 private:
  const int mFd;
};

bool IsProcessId(long long pid) {
  return pid > 0 && pid <= std::numeric_limits<pid_t>::max();
}

}  // namespace

long long Process::GetCurrentProcessID() {
  return static_cast<long long>(static_cast<std::uint32_t>(getpid()));
}

bool Process::IsProcessRunning(long long pid) {
  if (!IsProcessId(pid)) return false;
  const ProcessHandle process(static_cast<pid_t>(pid));
  return process.IsOpen() && !process.HasEnded();
}

}  // namespace ReZididAzi
