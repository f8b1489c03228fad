#include "platform/posix/NamedSharedObject.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace ReZididAzi::platform {
namespace {

constexpr uint32_t kMagic = 0x4F535A52;  // "RZSO"
constexpr uint32_t kLayoutVersion = 1;
constexpr size_t kPayloadOffset = 64;
constexpr mode_t kMode = 0600;
// Where shm_open keeps its names.
constexpr char kSharedFolder[] = "/dev/shm";
// Openers retry when a last closer unlinked the file they opened; each retry
// means a generation ended, so a bound only guards against a livelock.
constexpr int kMaxAttempts = 1000;

// The two lock bytes of the object's file.
constexpr off_t kTransitionByte = 0;  // exclusive while opening or closing
constexpr off_t kHolderByte = 1;      // shared by every holder

// Written by the creator after the payload is set up, checked by the others.
struct SharedHeader {
  uint32_t magic;
  uint32_t version;
  uint32_t kind;
  uint32_t reserved;
  uint64_t payloadSize;
};
static_assert(sizeof(SharedHeader) <= kPayloadOffset, "the payload follows the header");

// Byte locks of the open file description (not of the process): two objects
// of one process do not share or drop each other's locks, and the kernel
// releases them when the description closes, also when the process dies.
int SetByteLock(int fd, short type, off_t byte, bool wait) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  while (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

bool TryLockHolderExclusive(int fd) {
  return SetByteLock(fd, F_WRLCK, kHolderByte, false) == 0;
}

bool LockHolderShared(int fd) {
  return SetByteLock(fd, F_RDLCK, kHolderByte, false) == 0;
}

void UnlockHolder(int fd) {
  SetByteLock(fd, F_UNLCK, kHolderByte, false);
}

// Holds the transition lock for a scope; the file must stay open meanwhile.
class TransitionLock {
 public:
  explicit TransitionLock(int fd)
      : mFd(fd), mHeld(SetByteLock(fd, F_WRLCK, kTransitionByte, true) == 0) {}
  ~TransitionLock() {
    if (mHeld) SetByteLock(mFd, F_UNLCK, kTransitionByte, false);
  }
  TransitionLock(const TransitionLock&) = delete;
  TransitionLock& operator=(const TransitionLock&) = delete;

  bool Held() const {
    return mHeld;
  }

 private:
  int mFd;
  bool mHeld;
};

class FileHandle {
 public:
  explicit FileHandle(int fd) : mFd(fd) {}
  ~FileHandle() {
    if (mFd >= 0) close(mFd);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  int Get() const {
    return mFd;
  }
  int Release() {
    const int fd = mFd;
    mFd = -1;
    return fd;
  }

 private:
  int mFd;
};

void* MapFile(int fd, size_t size) {
  void* mapping = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return mapping == MAP_FAILED ? nullptr : mapping;
}

void* PayloadOf(void* mapping) {
  return static_cast<char*>(mapping) + kPayloadOffset;
}

// Makes the object afresh: a new file, or one whose holders are all gone.
// The caller is its only holder and holds the transition lock.
void* CreateContent(int fd, size_t size, SharedKind kind, size_t payloadSize,
                    NamedSharedObject::Initialiser initialise, void* context) {
  // Truncating first zeroes whatever a previous generation left.
  if (ftruncate(fd, 0) != 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) return nullptr;
  if (fchmod(fd, kMode) != 0) return nullptr;
  void* mapping = MapFile(fd, size);
  if (mapping == nullptr) return nullptr;
  if (!initialise(PayloadOf(mapping), context)) {
    munmap(mapping, size);
    return nullptr;
  }
  auto* header = static_cast<SharedHeader*>(mapping);
  header->version = kLayoutVersion;
  header->kind = static_cast<uint32_t>(kind);
  header->payloadSize = payloadSize;
  header->magic = kMagic;
  // Downgrading a held lock is atomic: no other opener slips in between.
  if (!LockHolderShared(fd)) {
    munmap(mapping, size);
    return nullptr;
  }
  return mapping;
}

// Maps an object that other holders keep; the caller holds the transition
// lock, so the content is complete.
void* JoinContent(int fd, const struct stat& status, size_t size, SharedKind kind,
                  size_t payloadSize) {
  if (status.st_size != static_cast<off_t>(size)) return nullptr;
  if (!LockHolderShared(fd)) return nullptr;
  void* mapping = MapFile(fd, size);
  if (mapping == nullptr) return nullptr;
  const auto* header = static_cast<const SharedHeader*>(mapping);
  if (header->magic != kMagic || header->version != kLayoutVersion ||
      header->kind != static_cast<uint32_t>(kind) || header->payloadSize != payloadSize) {
    munmap(mapping, size);
    return nullptr;
  }
  return mapping;
}

bool SameFile(int fd, int other) {
  struct stat one {};
  struct stat two {};
  return fstat(fd, &one) == 0 && fstat(other, &two) == 0 && one.st_dev == two.st_dev &&
         one.st_ino == two.st_ino;
}

// A second hold on the file that `fd` holds, on a description of its own;
// -1 when it cannot be had.
int OpenSecondHold(const char* name, int fd) {
  FileHandle file(shm_open(name, O_RDWR, 0));
  if (file.Get() < 0 || !SameFile(file.Get(), fd) || !LockHolderShared(file.Get())) return -1;
  return file.Release();
}

// Removes the shared-folder entry when it is ours and nobody holds it.
void RemoveIfUnheld(const char* entry) {
  char name[kSharedNameCapacity];
  const size_t length = std::strlen(entry);
  if (length + 2 > sizeof name) return;
  name[0] = '/';
  std::memcpy(name + 1, entry, length + 1);
  const FileHandle file(shm_open(name, O_RDWR, 0));
  if (file.Get() < 0) return;
  struct stat status {};
  if (fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid()) {
    return;
  }
  // Never waits: an opener or closer at work is alive. Closing the file
  // drops both locks.
  if (SetByteLock(file.Get(), F_WRLCK, kTransitionByte, false) != 0) return;
  if (!TryLockHolderExclusive(file.Get())) return;
  if (fstat(file.Get(), &status) == 0 && status.st_nlink > 0) shm_unlink(name);
}

}  // namespace

void RemoveUnheldSharedObjects() {
  const FileHandle folder(open(kSharedFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() < 0) return;
  const uid_t uid = geteuid();
  alignas(dirent64) char buffer[4096];
  for (;;) {
    const ssize_t size = getdents64(folder.Get(), buffer, sizeof buffer);
    if (size <= 0) return;
    for (ssize_t at = 0; at < size;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      if (IsSharedObjectNameOf(entry->d_name, uid)) RemoveIfUnheld(entry->d_name);
      at += entry->d_reclen;
    }
  }
}

// The objects this process holds open. Before a fork each takes a second
// hold that the child keeps as its own and the parent gives up.
class OpenObjects {
 public:
  static void Add(NamedSharedObject& object) {
    static const bool registered =
        pthread_atfork(&BeforeFork, &AfterForkInParent, &AfterForkInChild) == 0;
    static_cast<void>(registered);
    const Guard guard;
    object.mPrevious = nullptr;
    object.mNext = sFirst;
    if (sFirst != nullptr) sFirst->mPrevious = &object;
    sFirst = &object;
  }

  static void Remove(NamedSharedObject& object) {
    const Guard guard;
    if (object.mPrevious != nullptr) object.mPrevious->mNext = object.mNext;
    if (object.mNext != nullptr) object.mNext->mPrevious = object.mPrevious;
    if (sFirst == &object) sFirst = object.mNext;
    object.mPrevious = object.mNext = nullptr;
  }

 private:
  class Guard {
   public:
    Guard() {
      pthread_mutex_lock(&sLock);
    }
    ~Guard() {
      pthread_mutex_unlock(&sLock);
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
  };

  // Taken here, before the child exists, so that no close of the parent can
  // find itself the last holder meanwhile. The list stays locked until the
  // fork is over.
  static void BeforeFork() {
    pthread_mutex_lock(&sLock);
    for (NamedSharedObject* object = sFirst; object != nullptr; object = object->mNext) {
      object->mChildFd = OpenSecondHold(object->mName, object->mFd);
    }
  }

  // Also when the fork failed: the second holds go with their descriptions.
  static void AfterForkInParent() {
    for (NamedSharedObject* object = sFirst; object != nullptr; object = object->mNext) {
      if (object->mChildFd >= 0) close(object->mChildFd);
      object->mChildFd = -1;
    }
    pthread_mutex_unlock(&sLock);
  }

  // The inherited description stays the parent's. Without a second hold the
  // child keeps sharing it, as it would without this step.
  static void AfterForkInChild() {
    for (NamedSharedObject* object = sFirst; object != nullptr; object = object->mNext) {
      if (object->mChildFd < 0) continue;
      close(object->mFd);
      object->mFd = object->mChildFd;
      object->mChildFd = -1;
    }
    pthread_mutex_unlock(&sLock);
  }

  static pthread_mutex_t sLock;
  static NamedSharedObject* sFirst;
};

pthread_mutex_t OpenObjects::sLock = PTHREAD_MUTEX_INITIALIZER;
NamedSharedObject* OpenObjects::sFirst = nullptr;

NamedSharedObject::~NamedSharedObject() {
  Close();
}

bool NamedSharedObject::Open(const char* name, SharedKind kind, size_t payloadSize,
                             Initialiser initialise, void* context, bool& created) {
  Close();
  created = false;
  if (!MapSharedObjectName(name, geteuid(), mName)) return false;
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    bool retry = false;
    if (OpenOnce(kind, payloadSize, initialise, context, created, retry)) {
      OpenObjects::Add(*this);
      // A new generation: the holders of others may have been killed too.
      if (created) RemoveUnheldSharedObjects();
      return true;
    }
    if (!retry) return false;
  }
  return false;
}

bool NamedSharedObject::OpenOnce(SharedKind kind, size_t payloadSize, Initialiser initialise,
                                 void* context, bool& created, bool& retry) {
  // shm_open adds O_NOFOLLOW and O_CLOEXEC.
  FileHandle file(shm_open(mName, O_RDWR | O_CREAT, kMode));
  if (file.Get() < 0) return false;
  // Only a file of our own: anyone may create files in the shared folder.
  // Checked before waiting for the transition lock, which another user's
  // file could otherwise hold without end.
  struct stat status {};
  if (fstat(file.Get(), &status) != 0) return false;
  if (!S_ISREG(status.st_mode) || status.st_uid != geteuid()) return false;
  const TransitionLock transition(file.Get());
  if (!transition.Held()) return false;

  if (fstat(file.Get(), &status) != 0) return false;
  if (status.st_nlink == 0) {
    // A last closer removed it between our open and our lock.
    retry = true;
    return false;
  }

  const size_t size = kPayloadOffset + payloadSize;
  void* mapping = nullptr;
  if (TryLockHolderExclusive(file.Get())) {
    mapping = CreateContent(file.Get(), size, kind, payloadSize, initialise, context);
    // Nobody else holds it: a failed creation leaves no name behind.
    if (mapping == nullptr) shm_unlink(mName);
    created = mapping != nullptr;
  } else {
    mapping = JoinContent(file.Get(), status, size, kind, payloadSize);
  }
  if (mapping == nullptr) return false;
  mMapping = mapping;
  mSize = size;
  mFd = file.Release();
  return true;
}

void NamedSharedObject::Close() {
  if (mFd < 0) return;
  OpenObjects::Remove(*this);
  munmap(mMapping, mSize);
  bool last = false;
  {
    // Either this is the last holder and removes the name, or it gives up
    // its hold before the next closer looks: two closers must not each see
    // the other and both leave the name behind.
    const TransitionLock transition(mFd);
    if (transition.Held() && TryLockHolderExclusive(mFd)) {
      struct stat status {};
      if (fstat(mFd, &status) == 0 && status.st_nlink > 0) shm_unlink(mName);
      last = true;
    } else {
      UnlockHolder(mFd);
    }
  }
  close(mFd);
  mFd = -1;
  mMapping = nullptr;
  mSize = 0;
  if (last) RemoveUnheldSharedObjects();
}

void NamedSharedObject::Abandon() {
  if (mFd >= 0) OpenObjects::Remove(*this);
  mFd = -1;
  mMapping = nullptr;
  mSize = 0;
}

void* NamedSharedObject::Payload() const {
  return mMapping != nullptr ? PayloadOf(mMapping) : nullptr;
}

}  // namespace ReZididAzi::platform
