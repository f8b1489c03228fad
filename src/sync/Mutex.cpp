// Mutex: the wait-outcome table, its records and the lifetime rules. The
// platform lock behind it comes from the backend (platform/MutexLock.h).
#include <ReZididAzi/Logger.h>
#include <ReZididAzi/Mutex.h>

#include <cstdio>
#include <new>

#include "log/LibraryLog.h"
#include "platform/DebugOutput.h"
#include "platform/MutexLock.h"
#include "sync/MutexAttempt.h"
#include "sync/MutexOwner.h"
#include "sync/MutexOwnerTable.h"

namespace ReZididAzi {

struct MutexData {
  // Null when the platform lock could not be made.
  platform::MutexLock* handle = nullptr;
  // `unnamedOwner`, or the record that every object of the name shares.
  detail::MutexOwner* owner = nullptr;
  bool named = false;
  detail::MutexOwner unnamedOwner;
};

namespace {

constexpr const char* kWaitName = "ReZididAzi::Mutex::Wait";
constexpr const char* kWaitMsName = "ReZididAzi::Mutex::Wait_ms";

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

// Every outcome but a plain acquisition, which the caller handles itself.
Result Anomaly(const Mutex* mutex, MutexData& data, const platform::WaitAnswer& answer,
               const detail::SourcePlace& place) {
  switch (answer.outcome) {
    case platform::WaitOutcome::kAcquired:
      data.owner->Acquired();
      return Result(OK);
    case platform::WaitOutcome::kAbandoned:
      data.owner->Recovered();
      // The caller owns the mutex now, the logger mutex too: a Logger takes
      // it again at once, so this report can always go through one.
      detail::LibraryLog(PRIORITY_ERROR, place, "%s", "Recovering dead mutex");
      return Result(OK);
    case platform::WaitOutcome::kTimedOut:
      Warn(mutex, place, "Anonymous thread timeout");
      return Result(TIMEOUT);
    case platform::WaitOutcome::kFailed:
      break;
  }
  char message[96];
  std::snprintf(message, sizeof message, "Unexpected WaitForSingleObject result: %d: %u",
                answer.result, answer.error);
  return Fail(mutex, place, message);
}

Result WaitOn(Mutex* mutex, MutexData* data, unsigned int timeout,
              const detail::SourcePlace& place) {
  if (data == nullptr) return NotAllocated(mutex, place);
  const platform::WaitAnswer answer = platform::WaitForMutexLock(data->handle, timeout);
  if (answer.outcome != platform::WaitOutcome::kAcquired) {
    return Anomaly(mutex, *data, answer, place);
  }
  data->owner->Acquired();
  return Result(OK);
}

bool ReleaseOnce(MutexData& data) {
  data.owner->Releasing();
  return platform::ReleaseMutexLock(*data.handle);
}

// A hold outlives the object. Nobody can reach an unnamed lock any more, so
// the calling thread's holds of it are given up; any other hold of this
// process stays with the lock, which the backend then keeps.
void Close(MutexData& data) {
  if (!data.named) {
    for (unsigned int depth = data.owner->DepthOfCallingThread(); depth > 0; --depth) {
      if (!ReleaseOnce(data)) break;
    }
  }
  platform::CloseMutexLock(data.handle, data.owner->IsHeld());
}

// Null when the lock or its record could not be made.
platform::MutexLock* Open(MutexData& data, const char* name, bool& made) {
  // An empty name makes an unnamed lock, as a null one does.
  data.named = name != nullptr && *name != '\0';
  if (!data.named) {
    data.owner = &data.unnamedOwner;
    return platform::OpenMutexLock(nullptr, made);
  }
  data.owner = detail::MutexOwnerTable::Join(name);
  if (data.owner == nullptr) return nullptr;
  platform::MutexLock* const lock = platform::OpenMutexLock(name, made);
  if (lock == nullptr) detail::MutexOwnerTable::Leave(data.owner);
  return lock;
}

}  // namespace

Mutex::Mutex(bool* created, const char* name) : mData(new (std::nothrow) MutexData) {
  bool made = false;
  if (mData != nullptr) mData->handle = Open(*mData, name, made);
  if (created != nullptr) *created = IsValid() && made;
}

Mutex::~Mutex() {
  if (mData != nullptr && mData->handle != nullptr) {
    Close(*mData);
    if (mData->named) detail::MutexOwnerTable::Leave(mData->owner);
  }
  delete mData;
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
  return WaitOn(this, mData, platform::kWaitWithoutLimit, RZ_HERE(kWaitName));
}

__attribute__((no_sanitize("vptr"))) Result Mutex::Wait_ms(unsigned int timeout) {
  return WaitOn(this, mData, timeout, RZ_HERE(kWaitMsName));
}

__attribute__((no_sanitize("vptr"))) bool detail::TryMutexQuietly(Mutex& mutex) {
  MutexData* const data = mutex.mData;
  if (data == nullptr || data->handle == nullptr) return false;
  const platform::WaitAnswer answer = platform::WaitForMutexLock(data->handle, 0);
  switch (answer.outcome) {
    case platform::WaitOutcome::kAcquired:
      data->owner->Acquired();
      return true;
    case platform::WaitOutcome::kAbandoned:
      data->owner->Recovered();
      return true;
    default:
      return false;
  }
}

__attribute__((no_sanitize("vptr"))) bool Mutex::Release() {
  if (mData == nullptr || mData->handle == nullptr) return true;
  return !ReleaseOnce(*mData);
}

}  // namespace ReZididAzi
