// Files for one copy: plain descriptors, copied in the kernel with
// copy_file_range where the file systems allow it, else through a buffer.
// Opened without blocking, so that a FIFO without its other end is refused
// rather than waited for.
#include "platform/FileCopy.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "platform/posix/PathBytes.h"

namespace ReZididAzi::platform {

struct OpenFile {
  explicit OpenFile(int descriptor) : fd(descriptor) {}
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  int fd;
  struct stat status {};
  // Bytes read from a FIFO to learn whether it has a writer, not yet copied.
  std::vector<char> pending;
};

void OpenFileClose::operator()(OpenFile* file) const {
  delete file;
}

namespace {

// As large as one kernel copy call takes at once.
constexpr size_t kKernelChunk = size_t{1} << 30;
constexpr size_t kBufferSize = size_t{256} << 10;

// The descriptor with its status; null on failure.
FilePtr Adopt(int fd) {
  if (fd < 0) return nullptr;
  FilePtr file;
  try {
    file.reset(new OpenFile(fd));
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (::fstat(fd, &file->status) != 0) return nullptr;
  return file;
}

// Opened without blocking, the copy itself reads and writes as usual.
FilePtr Blocking(FilePtr file) {
  const int flags = file != nullptr ? ::fcntl(file->fd, F_GETFL) : -1;
  if (flags < 0 || ::fcntl(file->fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return nullptr;
  return file;
}

// A FIFO opened without blocking has a writer when a read does not meet the
// end at once; what that read brought is kept for the copy.
bool HasWriter(OpenFile& fifo) {
  fifo.pending.resize(kBufferSize);
  for (;;) {
    const ssize_t got = ::read(fifo.fd, fifo.pending.data(), fifo.pending.size());
    if (got < 0 && errno == EINTR) continue;
    fifo.pending.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return got > 0 || (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
  }
}

// The errors with which copy_file_range declines a pair of files that
// read and write can still serve.
bool KernelCopyDeclined(int error) {
  switch (error) {
    case ENOSYS:
    case EXDEV:
    case EINVAL:
    case EBADF:
    case EOPNOTSUPP:
    case ETXTBSY:
    case EPERM:
      return true;
    default:
      return false;
  }
}

enum class KernelCopy { kDone, kFailed, kDeclined };

KernelCopy CopyInKernel(int from, int to) {
  bool copiedAny = false;
  for (;;) {
    const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, kKernelChunk, 0);
    if (copied > 0) {
      copiedAny = true;
      continue;
    }
    // Some files (of /proc, for instance) report no data to the kernel copy
    // but yield it to read.
    if (copied == 0) return copiedAny ? KernelCopy::kDone : KernelCopy::kDeclined;
    if (errno == EINTR) continue;
    return !copiedAny && KernelCopyDeclined(errno) ? KernelCopy::kDeclined : KernelCopy::kFailed;
  }
}

// While alive, a write to a pipe whose reader has gone fails with EPIPE
// instead of ending the process with SIGPIPE; a SIGPIPE raised meanwhile on
// this thread is taken away before the signal mask comes back.
class BrokenPipeQuiet {
 public:
  BrokenPipeQuiet() {
    sigemptyset(&mPipe);
    sigaddset(&mPipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &mPipe, &mSaved);
    sigset_t pending;
    mWasPending = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
  }
  ~BrokenPipeQuiet() {
    if (!mWasPending) {
      const timespec now{0, 0};
      while (::sigtimedwait(&mPipe, nullptr, &now) == SIGPIPE) {
      }
    }
    ::pthread_sigmask(SIG_SETMASK, &mSaved, nullptr);
  }
  BrokenPipeQuiet(const BrokenPipeQuiet&) = delete;
  BrokenPipeQuiet& operator=(const BrokenPipeQuiet&) = delete;

 private:
  sigset_t mPipe;
  sigset_t mSaved;
  bool mWasPending = false;
};

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool CopyThroughBuffer(int from, int to) {
  std::vector<char> buffer(kBufferSize);
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got == 0) return true;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 || !WriteAll(to, buffer.data(), static_cast<size_t>(got))) return false;
  }
}

bool CopyAll(OpenFile& from, OpenFile& to) {
  if (!from.pending.empty()) {
    if (!WriteAll(to.fd, from.pending.data(), from.pending.size())) return false;
    from.pending.clear();
  }
  switch (CopyInKernel(from.fd, to.fd)) {
    case KernelCopy::kDone:
      return true;
    case KernelCopy::kFailed:
      return false;
    case KernelCopy::kDeclined:
      break;
  }
  return CopyThroughBuffer(from.fd, to.fd);
}

}  // namespace

FilePtr OpenToRead(const PathText& path) {
  FilePtr file = Adopt(::open(PathBytes(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file == nullptr) return nullptr;
  const mode_t type = file->status.st_mode;
  // A device has no end that a copy could reach (/dev/zero never ends).
  if (S_ISREG(type) || (S_ISFIFO(type) && HasWriter(*file))) return Blocking(std::move(file));
  return nullptr;
}

FilePtr OpenToWrite(const PathText& path) {
  // A FIFO without a reader fails here with ENXIO instead of waiting.
  return Blocking(
      Adopt(::open(PathBytes(path).c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666)));
}

bool IsSameFile(const OpenFile& first, const OpenFile& second) {
  const mode_t type = first.status.st_mode;
  return (S_ISREG(type) || S_ISFIFO(type)) && first.status.st_dev == second.status.st_dev &&
         first.status.st_ino == second.status.st_ino;
}

bool Truncate(OpenFile& file) {
  if (!S_ISREG(file.status.st_mode)) return true;
  // A file that is empty already (the new file of most copies) is only
  // marked modified, as a truncation would mark it: ext4 writes a file
  // truncated to nothing out as a whole when it is closed, which doubled the
  // time of a copy.
  struct stat now {};
  if (::fstat(file.fd, &now) == 0 && now.st_size == 0 && ::futimens(file.fd, nullptr) == 0) {
    return true;
  }
  while (::ftruncate(file.fd, 0) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool CopyToEnd(OpenFile& from, OpenFile& to) {
  if (S_ISREG(to.status.st_mode)) return CopyAll(from, to);
  const BrokenPipeQuiet quiet;
  return CopyAll(from, to);
}

bool CloseFile(FilePtr file) {
  const int fd = file->fd;
  file->fd = -1;
  // Linux releases the descriptor even when close is interrupted.
  return ::close(fd) == 0 || errno == EINTR;
}

}  // namespace ReZididAzi::platform
