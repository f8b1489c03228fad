// The POSIX Mutex: a robust, recursive pthread mutex, process-private for an
// unnamed Mutex, in a named shared-memory object for a named one.
#include <ReZididAzi/Logger.h>
#include <ReZididAzi/Mutex.h>

#include <errno.h>
#include <pthread.h>

#include <cstdio>
#include <memory>
#include <new>

#include "log/LibraryLog.h"
#include "platform/DebugOutput.h"
#include "platform/posix/NamedSharedObject.h"
#include "platform/posix/RobustMutex.h"

namespace ReZididAzi {

struct MutexData {
  // The lock every operation uses: `local`, or the one in `shared`. Null when
  // the platform lock could not be made.
  pthread_mutex_t* handle = nullptr;
  pthread_mutex_t local;
  std::unique_ptr<platform::NamedSharedObject> shared;
};

namespace {

constexpr unsigned int kNoLimit = 0xFFFFFFFF;
// How a wait that could not run is shown: the wait result, and the errno
// that a pthread wait on a mutex that does not exist answers.
constexpr int kWaitFailed = -1;
constexpr int kMissingLockError = EINVAL;

constexpr const char* kWaitName = "ReZididAzi::Mutex::Wait";
constexpr const char* kWaitMsName = "ReZididAzi::Mutex::Wait_ms";

bool InitialiseSharedLock(void* payload, void*) {
  return platform::InitRobustMutex(static_cast<pthread_mutex_t*>(payload),
                                   platform::MutexSharing::kProcessShared,
                                   platform::MutexNesting::kRecursive) == 0;
}

pthread_mutex_t* OpenLocalLock(MutexData& data) {
  const int error = platform::InitRobustMutex(&data.local, platform::MutexSharing::kProcessPrivate,
                                              platform::MutexNesting::kRecursive);
  return error == 0 ? &data.local : nullptr;
}

pthread_mutex_t* OpenSharedLock(MutexData& data, const char* name, bool& created) {
  data.shared.reset(new (std::nothrow) platform::NamedSharedObject);
  if (data.shared == nullptr) return nullptr;
  if (!data.shared->Open(name, platform::SharedKind::kMutex, sizeof(pthread_mutex_t),
                         InitialiseSharedLock, nullptr, created)) {
    data.shared.reset();
    return nullptr;
  }
  return static_cast<pthread_mutex_t*>(data.shared->Payload());
}

// An empty name makes an unnamed lock, as a null one does.
pthread_mutex_t* OpenLock(MutexData& data, const char* name, bool& created) {
  if (name == nullptr || *name == '\0') {
    created = true;
    return OpenLocalLock(data);
  }
  return OpenSharedLock(data, name, created);
}

// A hold outlives the object. A named lock held by a thread of this process
// stays mapped, so that other holders recover the hold as abandoned once that
// thread ends. An unnamed lock nobody can reach any more: the calling
// thread's holds are given up; one held by another thread is left allocated,
// since freeing it would corrupt that thread's list of robust locks. Answers
// whether the private part may be freed.
bool CloseLock(MutexData& data) {
  if (data.shared != nullptr) {
    if (platform::IsOwnedInThisProcess(data.handle)) data.shared->Abandon();
    return true;
  }
  while (platform::IsOwnedByCallingThread(data.handle)) pthread_mutex_unlock(data.handle);
  if (platform::IsOwnedInThisProcess(data.handle)) return false;
  pthread_mutex_destroy(data.handle);
  return true;
}

// A Logger waits on Logger::sLoggerMutex, so what happens to that very
// mutex is told on the debugger output instead: a report through a Logger
// would wait on it again.
bool IsLoggerMutex(const Mutex* mutex) {
  return mutex == &Logger::sLoggerMutex;
}

void TellDebugger(const detail::SourcePlace& place, const char* message) {
  char line[1200];
  std::snprintf(line, sizeof line, "%s(%u): %s: %s", place.file, place.line, place.function,
                message);
  platform::DebugOutput(line);
}

Result Fail(const Mutex* mutex, const detail::SourcePlace& place, const char* message) {
  if (!IsLoggerMutex(mutex)) return detail::LibraryFail(UNEXPECTED_EXCEPTION, place, "%s", message);
  TellDebugger(place, message);
  return Result(UNEXPECTED_EXCEPTION, "%s", message);
}

void Warn(const Mutex* mutex, const detail::SourcePlace& place, const char* message) {
  if (IsLoggerMutex(mutex)) {
    TellDebugger(place, message);
  } else {
    detail::LibraryLog(PRIORITY_ERROR, place, "%s", message);
  }
}

Result NotAllocated(const Mutex* mutex, const detail::SourcePlace& place) {
  return Fail(mutex, place, "Mutex is not allocated yet - may be caused by static initialization");
}

// The abnormal outcomes of a wait; the caller handles kAcquired itself.
Result Anomaly(const Mutex* mutex, const platform::LockAnswer& answer,
               const detail::SourcePlace& place) {
  switch (answer.outcome) {
    case platform::LockOutcome::kAcquired:
      return Result(OK);
    case platform::LockOutcome::kAbandoned:
      // The caller owns the mutex now, the logger mutex too: a Logger takes
      // it again at once, so this report can always go through one.
      detail::LibraryLog(PRIORITY_ERROR, place, "%s", "Recovering dead mutex");
      return Result(OK);
    case platform::LockOutcome::kTimedOut:
      Warn(mutex, place, "Anonymous thread timeout");
      return Result(TIMEOUT);
    case platform::LockOutcome::kFailed:
      break;
  }
  char message[96];
  std::snprintf(message, sizeof message, "Unexpected WaitForSingleObject result: %d: %d",
                kWaitFailed, answer.error);
  return Fail(mutex, place, message);
}

platform::LockAnswer MissingLock() {
  return {platform::LockOutcome::kFailed, kMissingLockError};
}

platform::LockAnswer LockFor(pthread_mutex_t* lock, unsigned int timeout) {
  if (lock == nullptr) return MissingLock();
  if (timeout == kNoLimit) return platform::LockRobustMutex(lock);
  if (timeout == 0) return platform::TryLockRobustMutex(lock);
  return platform::LockRobustMutexFor(lock, timeout);
}

}  // namespace

Mutex::Mutex(bool* created, const char* name) : mData(new (std::nothrow) MutexData) {
  bool made = false;
  if (mData != nullptr) mData->handle = OpenLock(*mData, name, made);
  if (created != nullptr) *created = IsValid() && made;
}

Mutex::~Mutex() {
  const bool freeable = mData == nullptr || mData->handle == nullptr || CloseLock(*mData);
  if (freeable) delete mData;
  // Read again after destruction (a static during exit): the store must not
  // be dropped as dead.
  MutexData* volatile* const data = &mData;
  *data = nullptr;
}

// The operations below also run on a static Mutex whose constructor has not
// run yet: zero-filled storage without a vtable, which they detect through
// the null private part. The vptr check would stop them first.

__attribute__((no_sanitize("vptr"))) bool Mutex::IsValid() const {
  return mData != nullptr && mData->handle != nullptr;
}

__attribute__((no_sanitize("vptr"))) Result Mutex::Wait() {
  if (mData == nullptr) return NotAllocated(this, RZ_HERE(kWaitName));
  const platform::LockAnswer answer =
      mData->handle != nullptr ? platform::LockRobustMutex(mData->handle) : MissingLock();
  if (answer.outcome == platform::LockOutcome::kAcquired) return Result(OK);
  return Anomaly(this, answer, RZ_HERE(kWaitName));
}

__attribute__((no_sanitize("vptr"))) Result Mutex::Wait_ms(unsigned int timeout) {
  if (mData == nullptr) return NotAllocated(this, RZ_HERE(kWaitMsName));
  const platform::LockAnswer answer = LockFor(mData->handle, timeout);
  if (answer.outcome == platform::LockOutcome::kAcquired) return Result(OK);
  return Anomaly(this, answer, RZ_HERE(kWaitMsName));
}

__attribute__((no_sanitize("vptr"))) bool Mutex::Release() {
  if (mData == nullptr || mData->handle == nullptr) return true;
  return pthread_mutex_unlock(mData->handle) != 0;
}

}  // namespace ReZididAzi
