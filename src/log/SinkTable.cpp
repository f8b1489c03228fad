#include "log/SinkTable.h"

#include <ReZididAzi/LogSink.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "log/LibraryModule.h"
#include "log/SinkDispatch.h"
#include "platform/DebugOutput.h"
#include "platform/ForkChild.h"
#include "platform/ProcessBarrier.h"

namespace ReZididAzi::detail {
namespace {

// One published copy of the registry, in registration order. Only its
// entries change once it is published: a withdrawn sink's entry turns null.
struct Snapshot {
  explicit Snapshot(std::size_t size) : count(size), entries(new std::atomic<LogSink*>[size]) {}

  const std::size_t count;
  const std::unique_ptr<std::atomic<LogSink*>[]> entries;
  // Replaced snapshots that dispatches may still read; writers only.
  Snapshot* nextRetired = nullptr;
};

// Where a dispatch under way says what it reads and what it calls. The slots
// are static and never freed, so that a dispatch that races with the exit
// clean-up never touches freed memory.
struct alignas(64) DispatchSlot {
  // The thread that keeps the slot for its life, or the dispatch that took
  // it for its length; null while free.
  std::atomic<const void*> holder{nullptr};
  // The snapshot that the dispatch reads; null between dispatches.
  std::atomic<Snapshot*> snapshot{nullptr};
  // The sink whose Write runs or is about to run.
  std::atomic<const LogSink*> calling{nullptr};
};

constexpr std::size_t kSlotCount = 256;
// Slots [0, kKeptSlotCount) are kept by threads for their whole life; the
// others are taken per dispatch, so that any number of threads can log. A
// kept slot is not given back when its thread ends (nothing tells), but a
// later thread whose thread-local record lies at the same address (a reused
// thread) takes it over.
constexpr std::size_t kKeptSlotCount = 192;

DispatchSlot gSlots[kSlotCount];
std::atomic<Snapshot*> gCurrent{nullptr};
std::atomic<RegistryPhase> gPhase{RegistryPhase::kAbsent};
// Whether writers make the process barrier, so that dispatches announce with
// plain release stores. Set before the first snapshot is published.
std::atomic<bool> gWritersFence{false};
std::atomic<unsigned> gNextSlot{0};
// Under LogSink::sLogSinksMutex.
Snapshot* gRetired = nullptr;

// Everything a dispatch needs of its thread, in one record that it reaches
// once: each thread-local read of a shared library may be a call. Trivial on
// purpose: a thread_local with a destructor would keep the library loaded
// past its unloading.
struct ThreadDispatch {
  // The slot this thread keeps; null before its first dispatch, or when no
  // slot was free to keep. Its snapshot is set exactly while a dispatch runs
  // on this thread.
  DispatchSlot* kept = nullptr;
  // The kept slot once dispatches announce with plain release stores (the
  // common case, which tests nothing else); null otherwise.
  DispatchSlot* byBarrier = nullptr;
  bool keepTried = false;
  // The slot taken for the dispatch that runs on this thread, if any.
  DispatchSlot* active = nullptr;
  // One more than the index of the slot this thread took last; 0: none yet.
  std::size_t slotHint = 0;
};

thread_local ThreadDispatch tDispatch;

// What a dispatch hands to each sink.
struct Record {
  PriorityLevel level;
  const char* file;
  unsigned int line;
  const char* function;
  const char* category;
  const char* message;
};

// A store that a writer reads after its barrier (kByBarrier): then a release
// store is enough for the processor, and a compiler fence keeps the compiler
// from moving the next load above it (the language lets a release store and
// a later load trade places; the barrier orders only what the program
// order holds). Without the barrier, the store is ordered before this
// thread's next load (a full fence), as a writer's own would be.
template <bool kByBarrier, typename T>
void Announce(std::atomic<T>& field, T value) {
  if constexpr (kByBarrier) {
    field.store(value, std::memory_order_release);
    std::atomic_signal_fence(std::memory_order_seq_cst);
  } else {
    field.store(value, std::memory_order_seq_cst);
  }
}

// Whether a dispatch runs on this thread already.
bool IsDispatching(const ThreadDispatch& self) {
  return self.active != nullptr ||
         (self.kept != nullptr && self.kept->snapshot.load(std::memory_order_relaxed) != nullptr);
}

// Before a writer looks at the slots: every announcement made before this
// point is visible, and every dispatch that announces later sees what the
// writer stored before.
void WaitForAnnouncements() noexcept {
  if (gWritersFence.load(std::memory_order_relaxed)) platform::ProcessBarrier();
}

// In the child of a fork only the forking thread runs: the slots of the
// other threads hold dispatches that never end there, which a removal would
// wait for without end, and snapshots that would never be freed.
void ForgetOtherThreadsDispatches() {
  const ThreadDispatch& self = tDispatch;
  for (DispatchSlot& slot : gSlots) {
    if (&slot == self.active || &slot == self.kept) continue;
    slot.calling.store(nullptr, std::memory_order_relaxed);
    slot.snapshot.store(nullptr, std::memory_order_relaxed);
    slot.holder.store(nullptr, std::memory_order_relaxed);
  }
}

bool PrepareTable() {
  platform::RunInForkChild(ForgetOtherThreadsDispatches);
  return platform::EnableProcessBarrier();
}

// Once in the process, before the first snapshot is published.
void ChooseAnnouncements() {
  static const bool fence = PrepareTable();
  gWritersFence.store(fence, std::memory_order_relaxed);
}

// The slot a thread keeps: one that a thread at the same address kept
// before, or a free one. Once per thread.
void KeepSlot(ThreadDispatch& self) {
  self.keepTried = true;
  const void* const token = &self;
  for (std::size_t index = 0; index < kKeptSlotCount; ++index) {
    if (gSlots[index].holder.load(std::memory_order_acquire) == token) {
      self.kept = &gSlots[index];
      return;
    }
  }
  for (std::size_t index = 0; index < kKeptSlotCount; ++index) {
    const void* expected = nullptr;
    if (gSlots[index].holder.load(std::memory_order_relaxed) == nullptr &&
        gSlots[index].holder.compare_exchange_strong(expected, token, std::memory_order_seq_cst)) {
      self.kept = &gSlots[index];
      return;
    }
  }
}

// A slot for one dispatch, when the thread keeps none; waits when every one
// is busy (more threads than slots dispatching at the same moment).
DispatchSlot& TakeSlot(ThreadDispatch& self) {
  constexpr std::size_t kTakenSlotCount = kSlotCount - kKeptSlotCount;
  if (self.slotHint == 0) {
    self.slotHint = gNextSlot.fetch_add(1, std::memory_order_relaxed) % kTakenSlotCount + 1;
  }
  std::size_t index = self.slotHint - 1;
  for (std::size_t tried = 1;; ++tried) {
    DispatchSlot& slot = gSlots[kKeptSlotCount + index];
    const void* expected = nullptr;
    if (slot.holder.load(std::memory_order_relaxed) == nullptr &&
        slot.holder.compare_exchange_strong(expected, &self, std::memory_order_seq_cst)) {
      self.slotHint = index + 1;
      return slot;
    }
    index = (index + 1) % kTakenSlotCount;
    if (tried % kTakenSlotCount == 0) std::this_thread::yield();
  }
}

// The slot names `snapshot` before the current snapshot is read again: a
// writer that replaces it later sees the name and keeps it. Returns the
// pinned snapshot, or null when there is none.
template <bool kByBarrier>
[[gnu::always_inline]] inline Snapshot* PinCurrent(DispatchSlot& slot, Snapshot* snapshot) {
  for (;;) {
    Announce<kByBarrier>(slot.snapshot, snapshot);
    Snapshot* const current = gCurrent.load(std::memory_order_seq_cst);
    if (current == snapshot || current == nullptr) return current;
    snapshot = current;
  }
}

// Clears what a dispatch announced in its slot when it ends.
class SlotAnnouncement {
 public:
  explicit SlotAnnouncement(DispatchSlot& slot) : mSlot(slot) {}
  ~SlotAnnouncement() {
    mSlot.calling.store(nullptr, std::memory_order_release);
    mSlot.snapshot.store(nullptr, std::memory_order_release);
  }
  SlotAnnouncement(const SlotAnnouncement&) = delete;
  SlotAnnouncement& operator=(const SlotAnnouncement&) = delete;

 private:
  DispatchSlot& mSlot;
};

// Marks this thread as dispatching on a slot taken for the dispatch, or on
// its kept slot without the barrier, and gives a taken slot back at the end.
class ActiveDispatch {
 public:
  ActiveDispatch(ThreadDispatch& self, DispatchSlot& slot) : mSelf(self), mSlot(slot) {
    mSelf.active = &mSlot;
  }
  ~ActiveDispatch() {
    if (&mSlot != mSelf.kept) mSlot.holder.store(nullptr, std::memory_order_release);
    mSelf.active = nullptr;
  }
  ActiveDispatch(const ActiveDispatch&) = delete;
  ActiveDispatch& operator=(const ActiveDispatch&) = delete;

 private:
  ThreadDispatch& mSelf;
  DispatchSlot& mSlot;
};

// Throws std::bad_alloc. Null for an empty list.
Snapshot* NewSnapshot(const std::list<LogSink*>& sinks) {
  if (sinks.empty()) return nullptr;
  auto snapshot = std::make_unique<Snapshot>(sinks.size());
  std::size_t index = 0;
  for (LogSink* sink : sinks) snapshot->entries[index++].store(sink, std::memory_order_relaxed);
  return snapshot.release();
}

void Replace(Snapshot* next) noexcept {
  if (next != nullptr) ChooseAnnouncements();
  Snapshot* const previous = gCurrent.exchange(next, std::memory_order_seq_cst);
  if (previous == nullptr) return;
  previous->nextRetired = gRetired;
  gRetired = previous;
}

void WithdrawFrom(Snapshot& snapshot, const LogSink* sink) noexcept {
  for (std::size_t index = 0; index < snapshot.count; ++index) {
    std::atomic<LogSink*>& entry = snapshot.entries[index];
    if (entry.load(std::memory_order_relaxed) == sink) {
      entry.store(nullptr, std::memory_order_seq_cst);
    }
  }
}

bool IsPinned(const Snapshot* snapshot) noexcept {
  return std::any_of(std::begin(gSlots), std::end(gSlots), [snapshot](const DispatchSlot& slot) {
    return slot.snapshot.load(std::memory_order_seq_cst) == snapshot;
  });
}

void ReportThrowingSink(const char* category, const char* what) noexcept {
  try {
    const std::string text = std::string("A LogSink threw from Write on a record of \"") +
                             category + "\": " + what + "; the other sinks received it.";
    platform::DebugOutput(text.c_str());
  } catch (...) {
    platform::DebugOutput("A LogSink threw from Write; the other sinks received the record.");
  }
}

// A removal usually waits for a call that is about to return: yield first,
// then sleep, up to a millisecond at a time.
void Pause(unsigned round) {
  constexpr unsigned kYields = 64;
  if (round < kYields) {
    std::this_thread::yield();
    return;
  }
  const unsigned shift = std::min(round - kYields, 6U);
  std::this_thread::sleep_for(std::chrono::microseconds(16U << shift));
}

// A sink must not throw; one that does costs only its own copy of the
// record: the others still receive it, and the caller never sees it.
[[gnu::always_inline]] inline void CallSink(LogSink& sink, const Record& record) noexcept {
  try {
    sink.Write(record.level, record.file, record.line, record.function, record.category,
               record.message);
  } catch (const std::exception& error) {
    ReportThrowingSink(record.category, error.what());
  } catch (...) {
    ReportThrowingSink(record.category, "an exception that is not a std::exception");
  }
}

// One dispatch on `slot`, which this thread holds.
template <bool kByBarrier>
[[gnu::always_inline]] inline void DispatchOn(DispatchSlot& slot, Snapshot* snapshot,
                                              const Record& record) {
  const SlotAnnouncement announcement(slot);
  snapshot = PinCurrent<kByBarrier>(slot, snapshot);
  if (snapshot == nullptr) return;
  // A published snapshot keeps its size and its array.
  std::atomic<LogSink*>* const end = snapshot->entries.get() + snapshot->count;
  for (std::atomic<LogSink*>* next = snapshot->entries.get(); next != end; ++next) {
    std::atomic<LogSink*>& entry = *next;
    LogSink* const sink = entry.load(std::memory_order_relaxed);
    if (sink == nullptr) continue;
    // Named before the entry is read again: a removal that clears the entry
    // after this sees the name and waits for the call; one that cleared it
    // before is seen here.
    Announce<kByBarrier, const LogSink*>(slot.calling, sink);
    if (entry.load(std::memory_order_seq_cst) != sink) continue;
    CallSink(*sink, record);
  }
}

// Every dispatch but that of a thread with a kept slot under the barrier:
// the thread's first, one beyond the kept slots, one without the barrier.
// Kept out of line, so that the common case saves few registers.
[[gnu::noinline]] void DispatchSlowly(ThreadDispatch& self, Snapshot* snapshot,
                                      const Record& record) {
  // A record logged from inside Write would come back to the sinks without end.
  if (IsDispatching(self)) return;
  if (self.kept == nullptr && !self.keepTried) KeepSlot(self);
  DispatchSlot& slot = self.kept != nullptr ? *self.kept : TakeSlot(self);
  const ActiveDispatch active(self, slot);
  // Fixed before the first snapshot was published.
  if (gWritersFence.load(std::memory_order_relaxed)) {
    self.byBarrier = self.kept;
    DispatchOn<true>(slot, snapshot, record);
  } else {
    DispatchOn<false>(slot, snapshot, record);
  }
}

// The first record creates the registry.
void DispatchWithoutSnapshot() {
  if (gPhase.load(std::memory_order_acquire) == RegistryPhase::kAbsent && IsLibraryAttached()) {
    LogSink::GetSinks();
  }
}

}  // namespace

RegistryPhase LoadRegistryPhase() {
  return gPhase.load(std::memory_order_acquire);
}

void StoreRegistryPhase(RegistryPhase phase) {
  gPhase.store(phase, std::memory_order_release);
}

void PublishSinks(const std::list<LogSink*>& sinks) {
  Replace(NewSnapshot(sinks));
}

void PublishSinksAfterRemoval(const std::list<LogSink*>& sinks) noexcept {
  try {
    Replace(NewSnapshot(sinks));
  } catch (const std::bad_alloc&) {
    // The current snapshot stays; WithdrawSink clears the removed entry.
  }
}

void WithdrawSink(const LogSink* sink) noexcept {
  if (Snapshot* const current = gCurrent.load(std::memory_order_relaxed)) {
    WithdrawFrom(*current, sink);
  }
  for (Snapshot* retired = gRetired; retired != nullptr; retired = retired->nextRetired) {
    WithdrawFrom(*retired, sink);
  }
}

void ReclaimSnapshots() noexcept {
  if (gRetired == nullptr) return;
  WaitForAnnouncements();
  Snapshot** link = &gRetired;
  while (*link != nullptr) {
    Snapshot* const retired = *link;
    if (IsPinned(retired)) {
      link = &retired->nextRetired;
    } else {
      *link = retired->nextRetired;
      delete retired;
    }
  }
}

void WaitForCallsToEnd(const LogSink* sink) noexcept {
  // This thread may be inside the sink's Write itself (a sink that destroys
  // itself); that call is the caller's own.
  const ThreadDispatch& self = tDispatch;
  WaitForAnnouncements();
  for (const DispatchSlot& slot : gSlots) {
    if (&slot == self.active || &slot == self.kept) continue;
    for (unsigned round = 0; slot.calling.load(std::memory_order_seq_cst) == sink; ++round) {
      Pause(round);
    }
  }
}

void CloseSinkTable() noexcept {
  Replace(nullptr);
  ReclaimSnapshots();
}

// A snapshot exists only while the library is attached: the detach step
// closes the table before it counts the library gone. Without one, before
// the library is attached (its objects not built yet) and after it is
// detached, the registry is out of reach: its gate may not exist.
bool SinksMayReceive() {
  return gCurrent.load(std::memory_order_acquire) != nullptr ||
         (gPhase.load(std::memory_order_acquire) == RegistryPhase::kAbsent && IsLibraryAttached());
}

void DispatchToSinks(PriorityLevel level, const char* file, unsigned int line, const char* function,
                     const char* category, const char* message) {
  Snapshot* const snapshot = gCurrent.load(std::memory_order_acquire);
  if (snapshot == nullptr) {
    DispatchWithoutSnapshot();
    return;
  }
  const Record record{level, file, line, function, category, message};
  // The thread-local record is read here only: the slot stays in a register.
  ThreadDispatch& self = tDispatch;
  DispatchSlot* const kept = self.byBarrier;
  if (kept == nullptr) {
    DispatchSlowly(self, snapshot, record);
    return;
  }
  // A record logged from inside Write would come back to the sinks without end.
  if (kept->snapshot.load(std::memory_order_relaxed) != nullptr) return;
  DispatchOn<true>(*kept, snapshot, record);
}

}  // namespace ReZididAzi::detail
