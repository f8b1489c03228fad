#include "c/HandleTable.h"

#include <ReZididAzi/Result.h>
#include <ReZididAzi/Thread.h>

#include <atomic>
#include <mutex>
#include <new>

namespace ReZididAzi::capi {

// Handles carry the generation in their upper half.
static_assert(sizeof(std::uintptr_t) == 8);

// A slot's state is one word, so that a use begins with one compare and
// swap: the generation (high 32 bits), the live bit, and the uses.
struct Slot {
  std::atomic<std::uint64_t> state{0};
  std::atomic<void*> object{nullptr};
  std::atomic<Family> family{};
  // Under the table's lock: the slot's own index, and the next free slot's
  // index + 1.
  std::uint32_t index = 0;
  std::uint32_t nextFree = 0;
};

namespace {

constexpr std::uint64_t kLive = std::uint64_t{1} << 31;
constexpr std::uint64_t kUses = kLive - 1;

constexpr std::uint32_t Generation(std::uint64_t state) {
  return static_cast<std::uint32_t>(state >> 32);
}

constexpr std::uint64_t FreshState(std::uint32_t generation) {
  return std::uint64_t{generation} << 32;
}

// Slots come in chunks, made as the table grows and kept for the life of the
// process, so that a stale handle always finds memory to look at.
constexpr std::uint32_t kChunkSlots = 1024;
constexpr std::uint32_t kChunks = 4096;

std::atomic<Slot*> gChunks[kChunks];
std::mutex gLock;           // guards the two below and the slots' free list
std::uint32_t gFreeHead;    // index + 1 of the first free slot; 0: none
std::uint32_t gSlotsInUse;  // slots ever handed out

// A slot that has been handed out (its chunk exists).
Slot& Known(std::uint32_t index) {
  return gChunks[index / kChunkSlots].load(std::memory_order_acquire)[index % kChunkSlots];
}

// The slot of any index, or null.
Slot* SlotAt(std::uint32_t index) {
  if (index >= kChunks * kChunkSlots) return nullptr;
  Slot* const chunk = gChunks[index / kChunkSlots].load(std::memory_order_acquire);
  return chunk == nullptr ? nullptr : &chunk[index % kChunkSlots];
}

// The uses that the calling thread holds, innermost last, so that a thread
// cannot retire a handle that one of its own calls is using. Deeper nesting
// than this is not tracked (calls nest only through callbacks).
struct HeldUses {
  std::uintptr_t handles[16];
  unsigned int count;
};

thread_local HeldUses tHeld;

void PushHeld(std::uintptr_t handle) {
  if (tHeld.count < sizeof tHeld.handles / sizeof tHeld.handles[0]) {
    tHeld.handles[tHeld.count] = handle;
  }
  ++tHeld.count;
}

void PopHeld() {
  --tHeld.count;
}

bool IsHeld(std::uintptr_t handle) {
  const unsigned int tracked = tHeld.count < 16 ? tHeld.count : 16;
  for (unsigned int i = 0; i < tracked; ++i) {
    if (tHeld.handles[i] == handle) return true;
  }
  return false;
}

// Finds the slot of a handle and takes a use of it.
rz_result TakeUse(std::uintptr_t handle, Family family, Slot*& slot, void*& object) {
  if (handle == 0) return INVALID_ARGUMENT;
  const auto index = static_cast<std::uint32_t>(handle & 0xFFFFFFFFu);
  const auto generation = static_cast<std::uint32_t>(std::uint64_t{handle} >> 32);
  Slot* const found = index == 0 ? nullptr : SlotAt(index - 1);
  if (found == nullptr) return BAD_ADDRESS;
  std::uint64_t state = found->state.load(std::memory_order_acquire);
  do {
    if (Generation(state) != generation || (state & kLive) == 0 || (state & kUses) == kUses) {
      return BAD_ADDRESS;
    }
  } while (!found->state.compare_exchange_weak(state, state + 1, std::memory_order_acq_rel,
                                               std::memory_order_acquire));
  if (found->family.load(std::memory_order_relaxed) != family) {
    found->state.fetch_sub(1, std::memory_order_acq_rel);
    return BAD_ADDRESS;
  }
  slot = found;
  object = found->object.load(std::memory_order_relaxed);
  return OK;
}

}  // namespace

namespace handles {

std::uintptr_t Add(Family family, void* object) {
  std::uint32_t index;
  {
    std::lock_guard<std::mutex> hold(gLock);
    if (gFreeHead != 0) {
      index = gFreeHead - 1;
      gFreeHead = Known(index).nextFree;
    } else {
      if (gSlotsInUse == kChunks * kChunkSlots) return 0;
      index = gSlotsInUse;
      std::atomic<Slot*>& chunk = gChunks[index / kChunkSlots];
      if (chunk.load(std::memory_order_relaxed) == nullptr) {
        Slot* const made = new (std::nothrow) Slot[kChunkSlots];
        if (made == nullptr) return 0;
        chunk.store(made, std::memory_order_release);
      }
      ++gSlotsInUse;
      Known(index).index = index;
    }
  }
  Slot* const slot = &Known(index);
  std::uint32_t generation = Generation(slot->state.load(std::memory_order_relaxed));
  if (generation == 0) generation = 1;
  slot->object.store(object, std::memory_order_relaxed);
  slot->family.store(family, std::memory_order_relaxed);
  slot->state.store(FreshState(generation) | kLive, std::memory_order_release);
  return std::uintptr_t{generation} << 32 | (index + 1);
}

rz_result Begin(std::uintptr_t handle, Family family, Slot*& slot, void*& object) {
  const rz_result code = TakeUse(handle, family, slot, object);
  if (code == OK) PushHeld(handle);
  return code;
}

void End(Slot* slot) {
  PopHeld();
  slot->state.fetch_sub(1, std::memory_order_acq_rel);
}

rz_result Retire(std::uintptr_t handle, Family family, Slot*& slot, void*& object) {
  if (IsHeld(handle)) return STATE_ERROR;
  const rz_result code = TakeUse(handle, family, slot, object);
  if (code != OK) return code;
  std::uint64_t state = slot->state.load(std::memory_order_acquire);
  do {
    if ((state & kLive) == 0) {
      // Another thread is retiring it.
      slot->state.fetch_sub(1, std::memory_order_acq_rel);
      return BAD_ADDRESS;
    }
  } while (!slot->state.compare_exchange_weak(state, state & ~kLive, std::memory_order_acq_rel,
                                              std::memory_order_acquire));
  // Only calls that began before the live bit went are left; they end.
  for (unsigned int round = 0; (slot->state.load(std::memory_order_acquire) & kUses) != 1;
       ++round) {
    if (round < 64) {
      Thread::SwitchToThread();
    } else {
      Thread::Sleep(1);
    }
  }
  return OK;
}

void Recycle(Slot* slot) {
  std::uint32_t next = Generation(slot->state.load(std::memory_order_relaxed)) + 1;
  if (next == 0) next = 1;
  slot->object.store(nullptr, std::memory_order_relaxed);
  slot->state.store(FreshState(next), std::memory_order_release);
  std::lock_guard<std::mutex> hold(gLock);
  slot->nextFree = gFreeHead;
  gFreeHead = slot->index + 1;
}

}  // namespace handles

}  // namespace ReZididAzi::capi
