// Mutex for C.
#include <ReZididAzi/Mutex.h>
#include <ReZididAzi/c/Mutex.h>

#include <memory>

#include "c/Handles.h"

namespace ReZididAzi::capi {
namespace {

// Puts a Mutex behind a table handle for C callers. Create builds the box and publishes it, and
// the other calls reach the Mutex through a use of the handle. A wait holds its use for as long as
// it blocks, so a free on another thread returns only after that wait has ended.
struct MutexBox {
  static constexpr Family kFamily = Family::Mutex;
  MutexBox(bool* created, const char* name) : mutex(created, name) {}
  Mutex mutex;
};

}  // namespace
}  // namespace ReZididAzi::capi

using namespace ReZididAzi;
using namespace ReZididAzi::capi;

extern "C" {

rz_result RZ_CALL rz_mutex_create(const char* name, int* created, rz_mutex** mutex) {
  static const char kFunction[] = "rz_mutex_create";
  return Guard(kFunction, [&] {
    if (const rz_result code = CheckOut(kFunction, mutex); code != OK) return code;
    if (const rz_result code = CheckText(kFunction, "the name", name); code != OK) return code;
    bool made = false;
    auto box = std::make_unique<MutexBox>(&made, name);
    // The C++ side reports through a bool and the C side through an int, hence the local. It is
    // written before Publish, so it may be set even when the table turns out to be full.
    if (created != nullptr) *created = made ? 1 : 0;
    return Publish(kFunction, std::move(box), mutex);
  });
}

rz_result RZ_CALL rz_mutex_free(rz_mutex* mutex) {
  return Guard("rz_mutex_free", [&] { return FreeHandle<MutexBox>("rz_mutex_free", mutex); });
}

// A handle that is not live reads as 0, like a mutex that is not valid.
int RZ_CALL rz_mutex_is_valid(rz_mutex* mutex) {
  return GuardValue(0, [&] {
    const Use<MutexBox> use(mutex);
    return use.Code() == OK && use->mutex.IsValid() ? 1 : 0;
  });
}

rz_result RZ_CALL rz_mutex_wait(rz_mutex* mutex, unsigned int timeout) {
  return Guard("rz_mutex_wait", [&] {
    return WithHandle<MutexBox>("rz_mutex_wait", mutex,
                                [&](MutexBox& box) { return Record(box.mutex.Wait_ms(timeout)); });
  });
}

rz_result RZ_CALL rz_mutex_release(rz_mutex* mutex) {
  return Guard("rz_mutex_release", [&] {
    return WithHandle<MutexBox>("rz_mutex_release", mutex, [&](MutexBox& box) {
      // The C++ Release answers true when it failed.
      return Record(Result(box.mutex.Release() ? STATE_ERROR : OK));
    });
  });
}
}
