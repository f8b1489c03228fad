// The table behind the C interface's handles. A handle is a slot's index and
// the slot's generation, never an address: a handle whose object was freed
// (the generation moved on), that was never made, or that belongs to another
// family is recognised without touching freed memory.
//
// A call holds a use of its handle while it runs; freeing waits until the
// other uses have ended, so an object is never destroyed under a call.
#ifndef REZIDIDAZI_SRC_C_HANDLETABLE_H
#define REZIDIDAZI_SRC_C_HANDLETABLE_H

#include <ReZididAzi/c/Base.h>

#include <cstdint>

namespace ReZididAzi::capi {

enum class Family : unsigned char {
  Logger = 1,
  LogSink,
  Mutex,
  Event,
  Semaphore,
  Thread,
  Timer,
  Md5,
  DirectoryEnumerator
};

struct Slot;

namespace handles {

// Enters `object` of `family`: its handle (never 0), or 0 when the table is
// full or its memory cannot be had.
std::uintptr_t Add(Family family, void* object);

// Begins a use: OK with the slot and the object; INVALID_ARGUMENT for 0;
// BAD_ADDRESS for a handle that is not live in `family`.
rz_result Begin(std::uintptr_t handle, Family family, Slot*& slot, void*& object);
void End(Slot* slot);

// Takes a live handle out of the table: no new use can begin, and it returns
// once the other uses have ended, with the object, which the caller then
// destroys before calling Recycle. INVALID_ARGUMENT, BAD_ADDRESS, or
// STATE_ERROR when a use of the calling thread holds the handle (it would
// wait for itself).
rz_result Retire(std::uintptr_t handle, Family family, Slot*& slot, void*& object);
void Recycle(Slot* slot);

}  // namespace handles

// One use of a handle, for the length of a C call. `Box` names its family
// as Box::kFamily.
template <typename Box>
class Use {
 public:
  explicit Use(const void* handle)
      : mCode(handles::Begin(reinterpret_cast<std::uintptr_t>(handle), Box::kFamily, mSlot,
                             mObject)) {}
  ~Use() {
    if (mCode == 0) handles::End(mSlot);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

  // 0 (OK) when the handle is live; otherwise why not.
  rz_result Code() const {
    return mCode;
  }
  Box& operator*() const {
    return *static_cast<Box*>(mObject);
  }
  Box* operator->() const {
    return static_cast<Box*>(mObject);
  }

 private:
  // Begin fills these, so they come before mCode.
  Slot* mSlot = nullptr;
  void* mObject = nullptr;
  rz_result mCode;
};

}  // namespace ReZididAzi::capi

#endif
