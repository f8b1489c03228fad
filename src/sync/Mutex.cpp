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

// An unnamed lock keeps no owner record: the platform lock knows its owner
// and depth, and a destruction asks it to give up the caller's holds. So
// its uncontended Wait and Release are the platform calls and one test of
// `owner`. A named lock needs the record of this process (shared by every
// object of the name) to tell at its close whether a thread here still
// holds it.
struct MutexData {
  // Null when the platform lock could not be made.
  platform::MutexLock* handle = nullptr;
  // Null for an unnamed lock.
  detail::MutexOwner* owner = nullptr;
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

// The record place of a wait, built only on its out-of-line paths.
struct WaitPlace {
  const char* function;
  unsigned int line;
  detail::SourcePlace Get() const {
    return {__FILE__, line, function};
  }
};

[[gnu::noinline]] Result NotAllocated(const Mutex* mutex, WaitPlace place) {
  return Fail(mutex, place.Get(),
              "Mutex is not allocated yet - may be caused by static initialization");
}

// Every outcome but an acquisition. `answer` is read only for the outcomes
// that the platform describes.
[[gnu::noinline]] Result Anomaly(const Mutex* mutex, MutexData& data, platform::WaitOutcome outcome,
                                 const platform::WaitAnswer& answer, WaitPlace place) {
  switch (outcome) {
    case platform::WaitOutcome::kAcquired:
      return Result(OK);
    case platform::WaitOutcome::kAbandoned:
      if (data.owner != nullptr) data.owner->Recovered();
      // The caller owns the mutex now, the logger mutex too: a Logger takes
      // it again at once, so this report can always go through one.
      detail::LibraryLog(PRIORITY_ERROR, place.Get(), "%s", "Recovering dead mutex");
      return Result(OK);
    case platform::WaitOutcome::kTimedOut:
      Warn(mutex, place.Get(), "Anonymous thread timeout");
      return Result(TIMEOUT);
    case platform::WaitOutcome::kFailed:
      break;
  }
  char message[96];
  std::snprintf(message, sizeof message, "Unexpected WaitForSingleObject result: %d: %u",
                answer.result, answer.error);
  return Fail(mutex, place.Get(), message);
}

// A named lock's wait, which keeps the owner record of this process, and a
// wait on a lock that could not be made (which the platform answers).
[[gnu::noinline]] Result WaitNamedOrMissing(const Mutex* mutex, MutexData& data,
                                            unsigned int timeout, WaitPlace place) {
  platform::WaitAnswer answer;
  const platform::WaitOutcome outcome = platform::WaitForMutexLock(data.handle, timeout, answer);
  if (outcome != platform::WaitOutcome::kAcquired) {
    return Anomaly(mutex, data, outcome, answer, place);
  }
  if (data.owner != nullptr) data.owner->Acquired();
  return Result(OK);
}

// Inlined into Wait and Wait_ms, so that the uncontended wait of an unnamed
// lock is the platform call and little more. `data` is the Mutex's own
// field, read again after the wait so that nothing else must outlive it.
[[gnu::always_inline]] inline Result WaitOn(const Mutex* mutex, MutexData* const& data,
                                            unsigned int timeout, WaitPlace place) {
  MutexData* const current = data;
  if (current == nullptr) return NotAllocated(mutex, place);
  platform::MutexLock* const lock = current->handle;
  if (lock == nullptr || current->owner != nullptr) {
    return WaitNamedOrMissing(mutex, *current, timeout, place);
  }
  platform::WaitAnswer answer;  // written by the platform on the other outcomes only
  const platform::WaitOutcome outcome = platform::WaitForUnnamedMutexLock(*lock, timeout, answer);
  if (outcome == platform::WaitOutcome::kAcquired) return Result(OK);
  return Anomaly(mutex, *data, outcome, answer, place);
}

// A named lock's record changes before the lock goes. True when the
// release failed.
[[gnu::noinline]] bool ReleaseNamed(MutexData& data) {
  data.owner->Releasing();
  return platform::ReleaseMutexLockFails(*data.handle);
}

// A hold outlives the object. Nobody can reach an unnamed lock any more, so
// the calling thread's holds of it are given up; any other hold of this
// process stays with the lock, which the backend then keeps.
void Close(MutexData& data) {
  if (data.owner == nullptr) {
    platform::ReleaseHoldsOfCallingThread(*data.handle);
    platform::CloseMutexLock(data.handle, false);
    return;
  }
  platform::CloseMutexLock(data.handle, data.owner->IsHeld());
}

// Null when the lock or its record could not be made.
platform::MutexLock* Open(MutexData& data, const char* name, bool& made) {
  // An empty name makes an unnamed lock, as a null one does.
  if (name == nullptr || *name == '\0') return platform::OpenMutexLock(nullptr, made);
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
    if (mData->owner != nullptr) detail::MutexOwnerTable::Leave(mData->owner);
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
  return WaitOn(this, mData, platform::kWaitWithoutLimit, {kWaitName, __LINE__});
}

__attribute__((no_sanitize("vptr"))) Result Mutex::Wait_ms(unsigned int timeout) {
  return WaitOn(this, mData, timeout, {kWaitMsName, __LINE__});
}

__attribute__((no_sanitize("vptr"))) bool detail::TryMutexQuietly(Mutex& mutex) {
  MutexData* const data = mutex.mData;
  if (data == nullptr || data->handle == nullptr) return false;
  platform::WaitAnswer answer;
  switch (platform::WaitForMutexLock(data->handle, 0, answer)) {
    case platform::WaitOutcome::kAcquired:
      if (data->owner != nullptr) data->owner->Acquired();
      return true;
    case platform::WaitOutcome::kAbandoned:
      if (data->owner != nullptr) data->owner->Recovered();
      return true;
    default:
      return false;
  }
}

__attribute__((no_sanitize("vptr"))) bool Mutex::Release() {
  MutexData* const data = mData;
  if (data == nullptr || data->handle == nullptr) return true;
  if (data->owner != nullptr) return ReleaseNamed(*data);
  return platform::ReleaseUnnamedMutexLockFails(*data->handle);
}

}  // namespace ReZididAzi
