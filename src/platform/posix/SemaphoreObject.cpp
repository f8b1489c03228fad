// The POSIX semaphore. Its count and the number of threads blocked in a wait
// share one 64-bit word, so that taking a unit, giving one while nobody
// waits, and deciding between taking and waiting are single atomic steps. A
// release that finds a blocked thread is handed to it at once, without
// passing through the count: a caller that comes later cannot take it
// first, as on Windows.
//
// An unnamed semaphore queues its waiters in the process. A named one keeps
// everything in a named shared-memory object: the word, and a table of
// places where waiters sleep, each with a robust mutex that its waiting
// thread holds. A process killed at any point leaves it sound: the place of
// a waiter killed in its wait is found free by the next release (its mutex
// reports the dead owner) and the release goes to the next waiter; a killed
// holder of the table's lock leaves the table as it was, and its count of
// waiters is taken again from the places. (A process-shared condition
// variable would not survive a waiter killed inside its wait.)
#include "platform/SemaphoreObject.h"

#include <errno.h>
#include <pthread.h>
#include <time.h>

#include <initializer_list>
#include <memory>
#include <new>

#include "platform/posix/Futex.h"
#include "platform/posix/MonotonicCondition.h"
#include "platform/posix/NamedSharedObject.h"
#include "platform/posix/RobustMutex.h"
#include "platform/posix/WaiterQueue.h"

namespace ReZididAzi {
namespace {

// The count in the low half, the blocked threads in the high half.
struct CountWord {
  uint64_t value;
  uint32_t maximum;
};

constexpr uint64_t kOneWaiter = uint64_t{1} << 32;

uint32_t CountOf(uint64_t value) {
  return static_cast<uint32_t>(value);
}
uint32_t WaitingOf(uint64_t value) {
  return static_cast<uint32_t>(value >> 32);
}

uint64_t Load(const CountWord& word) {
  return __atomic_load_n(&word.value, __ATOMIC_SEQ_CST);
}

bool Exchange(CountWord& word, uint64_t& expected, uint64_t next) {
  return __atomic_compare_exchange_n(&word.value, &expected, next, true, __ATOMIC_SEQ_CST,
                                     __ATOMIC_SEQ_CST);
}

bool TryTake(CountWord& word) {
  for (uint64_t value = Load(word); CountOf(value) > 0;) {
    if (Exchange(word, value, value - 1)) return true;
  }
  return false;
}

// Adds a unit below the maximum; with `unwatched` only while nobody waits.
bool TryGive(CountWord& word, bool unwatched) {
  const uint32_t maximum = word.maximum;
  for (uint64_t value = Load(word);
       CountOf(value) < maximum && (!unwatched || WaitingOf(value) == 0);) {
    if (Exchange(word, value, value + 1)) return true;
  }
  return false;
}

// Takes a unit, or counts the caller among the waiters: true when it took.
bool TakeOrWait(CountWord& word) {
  for (uint64_t value = Load(word);;) {
    if (Exchange(word, value, CountOf(value) > 0 ? value - 1 : value + kOneWaiter)) {
      return CountOf(value) > 0;
    }
  }
}

void StopWaiting(CountWord& word) {
  __atomic_sub_fetch(&word.value, kOneWaiter, __ATOMIC_SEQ_CST);
}

bool Watched(const CountWord& word) {
  return WaitingOf(Load(word)) > 0;
}

bool Full(const CountWord& word) {
  return CountOf(Load(word)) >= word.maximum;
}

// A place of a named semaphore's table.
enum PlaceState : uint32_t { kFree = 0, kWaiting = 1, kHanded = 2 };

struct WaiterPlace {
  uint32_t state;        // futex word of the waiter
  uint32_t ticket;       // order of arrival
  pthread_mutex_t life;  // robust; held by the waiting thread
};

// More waiters than places at once look for a place again every
// kPlaceRetryMs (none of them has been handed anything yet).
constexpr int kPlaces = 64;
constexpr long kPlaceRetryMs = 2;

// Shared between processes for a named semaphore.
struct SharedSemaphore {
  CountWord word;
  uint32_t nextTicket;
  pthread_mutex_t lock;  // robust; guards the places and the waiters' half
  WaiterPlace places[kPlaces];
};

}  // namespace

struct SemaphoreData {
  CountWord* word = nullptr;  // `local`, or the one in `shared`
  // An unnamed semaphore.
  CountWord local{};
  platform::PlainMutex mutex;
  platform::WaiterQueue queue;
  // A named one.
  std::unique_ptr<platform::NamedSharedObject> object;
  SharedSemaphore* shared = nullptr;
};

namespace platform {
namespace {

constexpr unsigned int kMissingObjectError = EINVAL;

WaitAnswer Failed(int error) {
  return WaitAnswer{WaitOutcome::kFailed, -1, static_cast<unsigned int>(error)};
}

// The waiters of an unnamed semaphore: a queue of the process under a plain
// mutex.
class LocalWaiters {
 public:
  explicit LocalWaiters(SemaphoreData& data) : mData(data) {}

  WaitAnswer Lock() {
    mData.mutex.Lock();
    return kAcquiredAnswer;
  }
  void Unlock() {
    mData.mutex.Unlock();
  }
  // With the lock held: hands a release to the oldest waiter; false when
  // none waits.
  bool HandToOldest() {
    if (!mData.queue.HandToOldest()) return false;
    StopWaiting(*mData.word);
    return true;
  }
  // With the lock held: a place for the caller, before it is counted.
  bool Enter() {
    mData.queue.Append(mSelf);
    return true;
  }
  // With the lock held: the caller took a unit after all.
  void Leave() {
    mData.queue.Remove(mSelf);
  }
  // Entered with the lock held and the caller counted; returns without.
  WaitAnswer Await(const WaitDeadline& deadline) {
    return AwaitHandOver(mData.mutex, mData.queue, mSelf, deadline,
                         [this] { StopWaiting(*mData.word); });
  }

 private:
  SemaphoreData& mData;
  BlockedWaiter mSelf;
};

bool IsOlder(uint32_t ticket, uint32_t than) {
  return static_cast<int32_t>(ticket - than) < 0;
}

// The waiters of a named semaphore: the table in shared memory.
class SharedWaiters {
 public:
  explicit SharedWaiters(SemaphoreData& data) : mTable(*data.shared) {}

  WaitAnswer Lock() {
    const WaitAnswer answer = LockSharedRobustMutex(&mTable.lock, kWaitWithoutLimit);
    if (answer.outcome == WaitOutcome::kAbandoned) Recount();
    return answer.outcome == WaitOutcome::kFailed ? answer : kAcquiredAnswer;
  }
  void Unlock() {
    pthread_mutex_unlock(&mTable.lock);
  }

  // Hands a release to the oldest waiter still alive; the places of dead
  // ones are freed on the way.
  bool HandToOldest() {
    for (;;) {
      WaiterPlace* oldest = nullptr;
      for (WaiterPlace& place : mTable.places) {
        if (LoadWord(place.state) != kWaiting) continue;
        if (oldest == nullptr || IsOlder(place.ticket, oldest->ticket)) oldest = &place;
      }
      if (oldest == nullptr) return false;
      const bool alive = IsAlive(*oldest);
      StoreWord(oldest->state, alive ? kHanded : kFree);
      StopWaiting(mTable.word);
      if (alive) {
        FutexWake(&oldest->state, 1, FutexScope::kShared);
        return true;
      }
    }
  }

  bool Enter() {
    mPlace = FreePlace();
    if (mPlace < 0) return false;
    WaiterPlace& place = mTable.places[mPlace];
    place.ticket = mTable.nextTicket++;
    StoreWord(place.state, kWaiting);
    return true;
  }
  void Leave() {
    Free(mTable.places[mPlace]);
  }

  WaitAnswer Await(const WaitDeadline& deadline) {
    WaiterPlace& place = mTable.places[mPlace];
    Unlock();
    int error = 0;
    while (LoadWord(place.state) == kWaiting) {
      error = SleepSlice(place, deadline);
      if (error != 0 && error != EAGAIN && error != EINTR) break;
      error = 0;
    }
    const WaitAnswer locked = Lock();
    const bool handed = LoadWord(place.state) == kHanded;
    if (locked.outcome == WaitOutcome::kFailed) return handed ? kAcquiredAnswer : locked;
    if (!handed) StopWaiting(mTable.word);
    Free(place);
    Unlock();
    if (handed) return kAcquiredAnswer;
    return error == ETIMEDOUT ? kTimedOutAnswer : Failed(error);
  }

 private:
  // A releaser killed between handing a unit over and the wake leaves its
  // waiter asleep: the place is looked at again every kSharedWaitSliceMs.
  // ETIMEDOUT only once the deadline has passed.
  static int SleepSlice(WaiterPlace& place, const WaitDeadline& deadline) {
    timespec slice = MonotonicDeadline(kSharedWaitSliceMs);
    const bool last = deadline.limited && !IsEarlier(slice, deadline.at);
    if (last) slice = deadline.at;
    const int error = FutexWait(&place.state, kWaiting, &slice, FutexScope::kShared);
    return error == ETIMEDOUT && !last ? 0 : error;
  }

  // A waiter holds its place's mutex: one that can be taken has no owner.
  static bool IsAlive(WaiterPlace& place) {
    if (TryLockRobustMutex(&place.life).outcome == WaitOutcome::kTimedOut) return true;
    pthread_mutex_unlock(&place.life);
    return false;
  }

  static void Free(WaiterPlace& place) {
    StoreWord(place.state, kFree);
    pthread_mutex_unlock(&place.life);
  }

  // A free place, its mutex held by the caller; -1 when every place is
  // taken, also after freeing those whose waiters died after a release
  // was handed to them.
  int FreePlace() {
    for (const bool reclaim : {false, true}) {
      for (int i = 0; i < kPlaces; ++i) {
        WaiterPlace& place = mTable.places[i];
        const uint32_t state = LoadWord(place.state);
        if (state != kFree && !(reclaim && state == kHanded)) continue;
        const WaitOutcome outcome = TryLockRobustMutex(&place.life).outcome;
        if (outcome == WaitOutcome::kAcquired || outcome == WaitOutcome::kAbandoned) return i;
      }
    }
    return -1;
  }

  // After a holder of the lock died: the waiters' half from the places.
  void Recount() {
    uint64_t waiting = 0;
    for (const WaiterPlace& place : mTable.places) {
      if (LoadWord(place.state) == kWaiting) ++waiting;
    }
    for (uint64_t value = Load(mTable.word);
         !Exchange(mTable.word, value, (waiting << 32) | CountOf(value));) {
    }
  }

  SharedSemaphore& mTable;
  int mPlace = -1;
};

void SleepBriefly(const WaitDeadline& deadline) {
  timespec until = MonotonicDeadline(0);
  until.tv_nsec += kPlaceRetryMs * 1000000L;
  if (until.tv_nsec >= 1000000000L) {
    until.tv_nsec -= 1000000000L;
    ++until.tv_sec;
  }
  if (deadline.limited && IsEarlier(deadline.at, until)) until = deadline.at;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

bool IsPast(const WaitDeadline& deadline) {
  return deadline.limited && !IsEarlier(MonotonicDeadline(0), deadline.at);
}

template <typename Waiters>
WaitAnswer Take(SemaphoreData& data, unsigned int timeoutMs) {
  CountWord& word = *data.word;
  if (TryTake(word)) return kAcquiredAnswer;
  if (timeoutMs == 0) return kTimedOutAnswer;
  const WaitDeadline deadline = WaitDeadline::After(timeoutMs);
  Waiters waiters(data);
  for (;;) {
    if (const WaitAnswer locked = waiters.Lock(); locked.outcome == WaitOutcome::kFailed) {
      return locked;
    }
    if (waiters.Enter()) {
      if (!TakeOrWait(word)) return waiters.Await(deadline);
      waiters.Leave();
      waiters.Unlock();
      return kAcquiredAnswer;
    }
    // Every place is taken.
    const bool taken = TryTake(word);
    waiters.Unlock();
    if (taken) return kAcquiredAnswer;
    if (IsPast(deadline)) return kTimedOutAnswer;
    SleepBriefly(deadline);
  }
}

template <typename Waiters>
bool Give(SemaphoreData& data) {
  CountWord& word = *data.word;
  if (TryGive(word, true)) return true;
  Waiters waiters(data);
  if (waiters.Lock().outcome == WaitOutcome::kFailed) return false;
  bool given = false;
  if (Full(word)) {
    given = false;
  } else if (Watched(word) && waiters.HandToOldest()) {
    given = true;
  } else {
    given = TryGive(word, false);
  }
  waiters.Unlock();
  return given;
}

bool InitialisePlaces(SharedSemaphore& table) {
  if (InitRobustMutex(&table.lock, MutexSharing::kProcessShared, MutexNesting::kPlain) != 0) {
    return false;
  }
  for (WaiterPlace& place : table.places) {
    if (InitRobustMutex(&place.life, MutexSharing::kProcessShared, MutexNesting::kPlain) != 0) {
      return false;
    }
  }
  return true;
}

struct Counts {
  int32_t initial;
  int32_t maximum;
};

void SetUp(CountWord& word, const Counts& counts) {
  word.value = static_cast<uint32_t>(counts.initial);
  word.maximum = static_cast<uint32_t>(counts.maximum);
}

bool InitialiseShared(void* payload, void* context) {
  // The object is new and zero-filled: every place is free.
  auto* table = new (payload) SharedSemaphore{};
  SetUp(table->word, *static_cast<const Counts*>(context));
  return InitialisePlaces(*table);
}

bool OpenShared(SemaphoreData& data, const char* name, Counts counts) {
  data.object.reset(new (std::nothrow) NamedSharedObject);
  if (data.object == nullptr) return false;
  bool created = false;
  if (!data.object->Open(name, SharedKind::kSemaphore, sizeof(SharedSemaphore), InitialiseShared,
                         &counts, created)) {
    return false;
  }
  data.shared = static_cast<SharedSemaphore*>(data.object->Payload());
  data.word = &data.shared->word;
  return true;
}

}  // namespace

SemaphoreData* CreateSemaphoreObject(int32_t initialCount, int32_t maximumCount, const char* name) {
  std::unique_ptr<SemaphoreData> data(new (std::nothrow) SemaphoreData);
  if (data == nullptr) return nullptr;
  const Counts counts{initialCount, maximumCount};
  if (name == nullptr || *name == '\0') {
    if (data->mutex.Error() != 0) return nullptr;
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
  if (semaphore == nullptr) return false;
  return semaphore->shared != nullptr ? Give<SharedWaiters>(*semaphore)
                                      : Give<LocalWaiters>(*semaphore);
}

WaitAnswer WaitSemaphoreObject(SemaphoreData* semaphore, unsigned int timeoutMs) {
  if (semaphore == nullptr) return Failed(kMissingObjectError);
  return semaphore->shared != nullptr ? Take<SharedWaiters>(*semaphore, timeoutMs)
                                      : Take<LocalWaiters>(*semaphore, timeoutMs);
}

}  // namespace platform
}  // namespace ReZididAzi
