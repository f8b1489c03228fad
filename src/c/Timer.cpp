// Timer for C.
#include <ReZididAzi/Timer.h>
#include <ReZididAzi/c/Timer.h>

#include <cstdint>
#include <memory>

#include "c/Handles.h"

namespace ReZididAzi::capi {
namespace {

// The handle whose callback the calling thread runs, if any: a callback
// must not cancel or free its own timer, which would wait for it.
thread_local std::uintptr_t tCallback;

class TimerBox {
 public:
  static constexpr Family kFamily = Family::Timer;

  TimerBox(unsigned int period, bool periodic, rz_timer_callback callback, void* context)
      : mCallback(callback), mContext(context), timer(period, periodic, this, &Fire) {}

  // Known once the box is in the table, before any start.
  void SetHandle(std::uintptr_t handle) {
    mHandle = handle;
  }

 private:
  static void Fire(void* context) {
    const TimerBox& box = *static_cast<const TimerBox*>(context);
    const std::uintptr_t previous = tCallback;
    tCallback = box.mHandle;
    // A callback must not throw; one written in C++ that does would end
    // the pool thread, so its exception ends here.
    try {
      box.mCallback(box.mContext);
    } catch (...) {
    }
    tCallback = previous;
  }

  const rz_timer_callback mCallback;
  void* const mContext;
  std::uintptr_t mHandle = 0;

 public:
  // Last, so that it goes first: its destructor waits for running calls,
  // which read the members above.
  Timer timer;
};

bool IsOwnCallback(const rz_timer* timer) {
  return tCallback != 0 && tCallback == reinterpret_cast<std::uintptr_t>(timer);
}

rz_result RefuseOwnCallback(const char* function) {
  return Mistake(STATE_ERROR, function, "called from the timer's own callback");
}

}  // namespace
}  // namespace ReZididAzi::capi

using namespace ReZididAzi;
using namespace ReZididAzi::capi;

extern "C" {

rz_result RZ_CALL rz_timer_create(unsigned int period, int periodic, rz_timer_callback callback,
                                  void* context, rz_timer** timer) {
  static const char kFunction[] = "rz_timer_create";
  return Guard(kFunction, [&] {
    if (const rz_result code = CheckOut(kFunction, timer); code != OK) return code;
    if (callback == nullptr) return Mistake(INVALID_ARGUMENT, kFunction, "the callback is null");
    auto box = std::make_unique<TimerBox>(period, periodic != 0, callback, context);
    TimerBox* const made = box.get();
    const rz_result code = Publish(kFunction, std::move(box), timer);
    if (code == OK) made->SetHandle(reinterpret_cast<std::uintptr_t>(*timer));
    return code;
  });
}

rz_result RZ_CALL rz_timer_free(rz_timer* timer) {
  static const char kFunction[] = "rz_timer_free";
  return Guard(kFunction, [&] {
    if (IsOwnCallback(timer)) return RefuseOwnCallback(kFunction);
    return FreeHandle<TimerBox>(kFunction, timer);
  });
}

rz_result RZ_CALL rz_timer_start(rz_timer* timer) {
  return Guard("rz_timer_start", [&] {
    return WithHandle<TimerBox>("rz_timer_start", timer,
                                [](TimerBox& box) { return Record(box.timer.Start()); });
  });
}

rz_result RZ_CALL rz_timer_cancel(rz_timer* timer) {
  static const char kFunction[] = "rz_timer_cancel";
  return Guard(kFunction, [&] {
    if (IsOwnCallback(timer)) return RefuseOwnCallback(kFunction);
    return WithHandle<TimerBox>(kFunction, timer,
                                [](TimerBox& box) { return Record(box.timer.Cancel()); });
  });
}

int RZ_CALL rz_timer_is_valid(rz_timer* timer) {
  return GuardValue(0, [&] {
    const Use<TimerBox> use(timer);
    return use.Code() == OK && use->timer.IsValid() ? 1 : 0;
  });
}
}
