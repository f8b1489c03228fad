#include <ReZididAzi/OSInformation.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace ReZididAzi {
namespace {

// What a probe could tell about a process.
enum class Liveness { kRunning, kNotRunning, kUnknown };

class Descriptor {
 public:
  explicit Descriptor(int fd) : mFd(fd) {}
  ~Descriptor() {
    if (mFd >= 0) close(mFd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const {
    return mFd;
  }

 private:
  const int mFd;
};

// A process file descriptor turns readable when the process has ended,
// zombies included. Unknown when the kernel gives none for a reason other
// than the process being gone (an old kernel, a seccomp filter, no free
// descriptor).
Liveness ProbeByProcessDescriptor(pid_t pid) {
  const Descriptor process(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
  // EINVAL: the ID is a thread's, not a process's.
  if (process.Get() < 0) {
    return errno == ESRCH || errno == EINVAL ? Liveness::kNotRunning : Liveness::kUnknown;
  }
  pollfd entry{process.Get(), POLLIN, 0};
  return poll(&entry, 1, 0) != 0 ? Liveness::kNotRunning : Liveness::kRunning;
}

// An own child that has ended waits to be reaped; asking leaves it so.
Liveness ProbeAsOwnChild(pid_t pid) {
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
    return Liveness::kUnknown;
  }
  return info.si_pid == pid ? Liveness::kNotRunning : Liveness::kRunning;
}

// The value of a "Key:" line of a status text, or null.
const char* FieldOf(const char* text, const char* key) {
  const size_t length = std::strlen(key);
  for (const char* line = text; line != nullptr && *line != '\0';) {
    if (std::strncmp(line, key, length) == 0)
      return line + length + std::strspn(line + length, " \t");
    line = std::strchr(line, '\n');
    if (line != nullptr) ++line;
  }
  return nullptr;
}

// The kernel's status of the process: a zombie (Z) or one being removed (X)
// has ended, and an ID whose thread group is another's is a thread.
Liveness ProbeByProcessStatus(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%ld/status", static_cast<long>(pid));
  const Descriptor file(open(path, O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) return errno == ENOENT ? Liveness::kNotRunning : Liveness::kUnknown;
  char text[4096];
  const ssize_t size = read(file.Get(), text, sizeof text - 1);
  if (size <= 0) return Liveness::kUnknown;
  text[size] = '\0';
  const char* const state = FieldOf(text, "State:");
  const char* const group = FieldOf(text, "Tgid:");
  if (state == nullptr || group == nullptr) return Liveness::kUnknown;
  if (std::strtol(group, nullptr, 10) != static_cast<long>(pid)) return Liveness::kNotRunning;
  return *state == 'Z' || *state == 'X' ? Liveness::kNotRunning : Liveness::kRunning;
}

// Needs no descriptor, but counts a zombie as running.
bool ExistsBySignal(pid_t pid) {
  return kill(pid, 0) == 0 || errno == EPERM;
}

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
  for (Liveness (*probe)(pid_t) :
       {&ProbeByProcessDescriptor, &ProbeAsOwnChild, &ProbeByProcessStatus}) {
    const Liveness answer = probe(id);
    if (answer != Liveness::kUnknown) return answer == Liveness::kRunning;
  }
  return ExistsBySignal(id);
}

}  // namespace ReZididAzi
