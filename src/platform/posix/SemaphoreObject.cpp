// The POSIX semaphore: a count word that waiters sleep on with a futex, in
// the object itself or, for a named semaphore, in a named shared-memory
// object. Nothing but the count lives in shared memory and every change is
// one atomic step, so a process killed at any point leaves it consistent (a
// process-shared condition variable would not survive a waiter killed inside
// its wait).
#include "platform/SemaphoreObject.h"

#include <errno.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <memory>
#include <new>

#include "platform/posix/NamedSharedObject.h"
#include "platform/posix/RobustMutex.h"

namespace ReZididAzi {
namespace {

// Shared between processes for a named semaphore: plain words changed only
// through atomic operations.
struct SemaphoreWord {
  uint32_t count;
  uint32_t maximum;
  // Threads inside a futex wait, so that a release without waiters makes no
  // system call. A waiter killed there leaves it too high, which costs only
  // a needless wake.
  uint32_t waiters;
  uint32_t reserved;
};

}  // namespace

struct SemaphoreData {
  SemaphoreWord* word = nullptr;  // `local`, or the one in `shared`
  SemaphoreWord local{};
  std::unique_ptr<platform::NamedSharedObject> shared;
  int futexPrivacy = FUTEX_PRIVATE_FLAG;
};

namespace platform {
namespace {

constexpr unsigned int kMissingObjectError = EINVAL;

struct Counts {
  int32_t initial;
  int32_t maximum;
};

void SetUp(SemaphoreWord& word, const Counts& counts) {
  word.count = static_cast<uint32_t>(counts.initial);
  word.maximum = static_cast<uint32_t>(counts.maximum);
  word.waiters = 0;
}

bool InitialiseShared(void* payload, void* context) {
  SetUp(*static_cast<SemaphoreWord*>(payload), *static_cast<const Counts*>(context));
  return true;
}

uint32_t Load(const uint32_t& word) {
  return __atomic_load_n(&word, __ATOMIC_SEQ_CST);
}

// Takes a unit when one is there.
bool TryTake(SemaphoreWord& word) {
  uint32_t count = Load(word.count);
  while (count > 0) {
    if (__atomic_compare_exchange_n(&word.count, &count, count - 1, true, __ATOMIC_SEQ_CST,
                                    __ATOMIC_SEQ_CST)) {
      return true;
    }
  }
  return false;
}

// Sleeps while the count is 0; 0, or the errno of the futex call (EAGAIN
// when the count changed first, ETIMEDOUT past the deadline).
int SleepWhileEmpty(SemaphoreData& data, const timespec* deadline) {
  SemaphoreWord& word = *data.word;
  __atomic_add_fetch(&word.waiters, 1, __ATOMIC_SEQ_CST);
  int error = 0;
  if (Load(word.count) == 0) {
    // An absolute deadline with the bitset form runs on CLOCK_MONOTONIC.
    const long answer = syscall(SYS_futex, &word.count, FUTEX_WAIT_BITSET | data.futexPrivacy, 0u,
                                deadline, nullptr, FUTEX_BITSET_MATCH_ANY);
    if (answer != 0) error = errno;
  }
  __atomic_sub_fetch(&word.waiters, 1, __ATOMIC_SEQ_CST);
  return error;
}

// When a sleep ends. A named semaphore's waiters look again at least every
// kSharedWaitSliceMs: a waiter woken for a unit and then killed takes the
// wake-up with it, and the unit would wait for the next release.
struct SleepLimit {
  bool limited;
  bool sliced;
  timespec end;
  timespec current;

  const timespec* Next() {
    if (!sliced) return limited ? &end : nullptr;
    current = MonotonicDeadline(kSharedWaitSliceMs);
    if (limited && IsEarlier(end, current)) current = end;
    return &current;
  }
  bool Over() const {
    return limited && (!sliced || !IsEarlier(current, end));
  }
};

WaitAnswer Take(SemaphoreData& data, unsigned int timeoutMs) {
  if (TryTake(*data.word)) return kAcquiredAnswer;
  if (timeoutMs == 0) return kTimedOutAnswer;
  const bool limited = timeoutMs != kWaitWithoutLimit;
  SleepLimit limit{limited, data.shared != nullptr, MonotonicDeadline(limited ? timeoutMs : 0), {}};
  for (;;) {
    const int error = SleepWhileEmpty(data, limit.Next());
    if (TryTake(*data.word)) return kAcquiredAnswer;
    if (error == ETIMEDOUT && limit.Over()) return kTimedOutAnswer;
    if (error != 0 && error != EAGAIN && error != EINTR && error != ETIMEDOUT) {
      return WaitAnswer{WaitOutcome::kFailed, -1, static_cast<unsigned int>(error)};
    }
  }
}

bool Give(SemaphoreData& data) {
  SemaphoreWord& word = *data.word;
  uint32_t count = Load(word.count);
  do {
    if (count >= word.maximum) return false;
  } while (!__atomic_compare_exchange_n(&word.count, &count, count + 1, true, __ATOMIC_SEQ_CST,
                                        __ATOMIC_SEQ_CST));
  if (Load(word.waiters) > 0) {
    syscall(SYS_futex, &word.count, FUTEX_WAKE | data.futexPrivacy, 1, nullptr, nullptr, 0);
  }
  return true;
}

bool OpenShared(SemaphoreData& data, const char* name, Counts counts) {
  data.shared.reset(new (std::nothrow) NamedSharedObject);
  if (data.shared == nullptr) return false;
  bool created = false;
  if (!data.shared->Open(name, SharedKind::kSemaphore, sizeof(SemaphoreWord), InitialiseShared,
                         &counts, created)) {
    return false;
  }
  data.word = static_cast<SemaphoreWord*>(data.shared->Payload());
  data.futexPrivacy = 0;
  return true;
}

}  // namespace

SemaphoreData* CreateSemaphoreObject(int32_t initialCount, int32_t maximumCount, const char* name) {
  std::unique_ptr<SemaphoreData> data(new (std::nothrow) SemaphoreData);
  if (data == nullptr) return nullptr;
  const Counts counts{initialCount, maximumCount};
  if (name == nullptr || *name == '\0') {
    SetUp(data->local, counts);
    data->word = &data->local;
  } else if (!OpenShared(*data, name, counts)) {
    return nullptr;
  }
  return data.release();
}

void DestroySemaphoreObject(SemaphoreData* semaphore) {
  delete semaphore;
}

bool ReleaseSemaphoreObject(SemaphoreData* semaphore) {
  return semaphore != nullptr && Give(*semaphore);
}

WaitAnswer WaitSemaphoreObject(SemaphoreData* semaphore, unsigned int timeoutMs) {
  if (semaphore == nullptr) return WaitAnswer{WaitOutcome::kFailed, -1, kMissingObjectError};
  return Take(*semaphore, timeoutMs);
}

}  // namespace platform
}  // namespace ReZididAzi
