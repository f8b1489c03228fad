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

// The ID is taken as 32 bits, as the caller's ID type is; of those, only
// positive pid_t values name processes.
bool AsProcessId(long long pid, pid_t& id) {
  const auto low = static_cast<std::uint32_t>(pid);
  if (low == 0 || low > static_cast<std::uint32_t>(std::numeric_limits<pid_t>::max())) {
    return false;
  }
  id = static_cast<pid_t>(low);
  return true;
}

}  // namespace

long long Process::GetCurrentProcessID() {
  return static_cast<long long>(static_cast<std::uint32_t>(getpid()));
}

bool Process::IsProcessRunning(long long pid) {
  pid_t id = 0;
  if (!AsProcessId(pid, id)) return false;
  const ProcessHandle process(id);
  return process.IsOpen() && !process.HasEnded();
}

}  // namespace ReZididAzi
