// The steps that every family's create and free take through the handle
// table, so that each family states only what is its own.
#ifndef REZIDIDAZI_SRC_C_HANDLES_H
#define REZIDIDAZI_SRC_C_HANDLES_H

#include <ReZididAzi/Result.h>

#include <cstdint>
#include <memory>

#include "c/Boundary.h"
#include "c/HandleTable.h"

namespace ReZididAzi::capi {

// Checks the caller's answer slot, nulls it, so that a failure leaves null.
template <typename Handle>
rz_result CheckOut(const char* function, Handle** out) {
  if (out == nullptr) return Mistake(INVALID_ARGUMENT, function, "the handle's place is null");
  *out = nullptr;
  return OK;
}

// Enters a made object into the table and hands its handle out.
template <typename Handle, typename Box>
rz_result Publish(const char* function, std::unique_ptr<Box> box, Handle** out) {
  const std::uintptr_t handle = handles::Add(Box::kFamily, box.get());
  if (handle == 0) return Mistake(NOT_ENOUGH_MEMORY, function, "the handle table is full");
  box.release();
  *out = reinterpret_cast<Handle*>(handle);
  return Record(Result(OK));
}

// Why a handle cannot be used, recorded.
inline rz_result Refuse(const char* function, rz_result code) {
  switch (code) {
    case INVALID_ARGUMENT:
      return Mistake(code, function, "the handle is null");
    case STATE_ERROR:
      return Mistake(code, function, "the call would wait for itself");
    default:
      return Mistake(code, function, "the handle is not live (freed, never made, or another kind)");
  }
}

// Frees a handle: takes it out of the table once no other call uses it,
// lets `prepare` act on the box, then destroys the box. Null is left alone.
template <typename Box, typename Prepare>
rz_result FreeHandle(const char* function, const void* handle, Prepare&& prepare) {
  if (handle == nullptr) return Record(Result(OK));
  Slot* slot = nullptr;
  void* object = nullptr;
  const rz_result code =
      handles::Retire(reinterpret_cast<std::uintptr_t>(handle), Box::kFamily, slot, object);
  if (code != OK) return Refuse(function, code);
  std::unique_ptr<Box> box(static_cast<Box*>(object));
  prepare(*box);
  box.reset();
  handles::Recycle(slot);
  return Record(Result(OK));
}

template <typename Box>
rz_result FreeHandle(const char* function, const void* handle) {
  return FreeHandle<Box>(function, handle, [](Box&) {});
}

// Runs `body` on the box of a live handle; `body` returns an rz_result that
// it has recorded.
template <typename Box, typename Body>
rz_result WithHandle(const char* function, const void* handle, Body&& body) {
  const Use<Box> use(handle);
  if (use.Code() != OK) return Refuse(function, use.Code());
  return body(*use);
}

}  // namespace ReZididAzi::capi

#endif
