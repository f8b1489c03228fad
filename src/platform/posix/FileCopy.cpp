// Files for one copy: plain descriptors, copied in the kernel with
// copy_file_range where the file systems allow it, else through a buffer.
#include "platform/FileCopy.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
};

void OpenFileClose::operator()(OpenFile* file) const {
  delete file;
}

namespace {

// As large as one kernel copy call takes at once.
constexpr size_t kKernelChunk = size_t{1} << 30;
constexpr size_t kBufferSize = size_t{256} << 10;

FilePtr Adopt(int fd) {
  if (fd < 0) return nullptr;
  try {
    return FilePtr(new OpenFile(fd));
  } catch (...) {
    ::close(fd);
    throw;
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

}  // namespace

FilePtr OpenToRead(const PathText& path) {
  FilePtr file = Adopt(::open(PathBytes(path).c_str(), O_RDONLY | O_CLOEXEC));
  struct stat status;
  if (file == nullptr || ::fstat(file->fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    return nullptr;
  }
  return file;
}

FilePtr OpenToWrite(const PathText& path) {
  return Adopt(::open(PathBytes(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

bool IsSameFile(const PathText& first, const PathText& second) {
  struct stat one;
  struct stat other;
  return ::stat(PathBytes(first).c_str(), &one) == 0 &&
         ::stat(PathBytes(second).c_str(), &other) == 0 && one.st_dev == other.st_dev &&
         one.st_ino == other.st_ino;
}

bool CopyToEnd(OpenFile& from, OpenFile& to) {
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

bool CloseFile(FilePtr file) {
  const int fd = file->fd;
  file->fd = -1;
  // Linux releases the descriptor even when close is interrupted.
  return ::close(fd) == 0 || errno == EINTR;
}

}  // namespace ReZididAzi::platform
