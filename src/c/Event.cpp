// Event and Semaphore for C.
#include <ReZididAzi/Event.h>
#include <ReZididAzi/c/Event.h>

#include <memory>

#include "c/Handles.h"

namespace ReZididAzi::capi {
namespace {

// Ties the event to its family tag: TakeUse() in the handle table answers BAD_ADDRESS when a
// handle's family differs, so a semaphore handle cannot be used as an event.
struct EventBox {
  static constexpr Family kFamily = Family::Event;
  explicit EventBox(bool manualReset) : event(manualReset) {}
  Event event;
};

struct SemaphoreBox {
  static constexpr Family kFamily = Family::Semaphore;
  // The C++ constructor takes a modifiable name; it only reads it.
  SemaphoreBox(uint64_t initialCount, uint64_t maximumCount, const char* name)
      : semaphore(initialCount, maximumCount, const_cast<char*>(name)) {}
  Semaphore semaphore;
};

}  // namespace
}  // namespace ReZididAzi::capi

using namespace ReZididAzi;
using namespace ReZididAzi::capi;

extern "C" {

rz_result RZ_CALL rz_event_create(int manual_reset, rz_event** event) {
  static const char kFunction[] = "rz_event_create";
  return Guard(kFunction, [&] {
    // The out pointer is checked before the box is made, so a bad one costs no allocation; a
    // failed allocation later becomes NOT_ENOUGH_MEMORY in Guard().
    if (const rz_result code = CheckOut(kFunction, event); code != OK) return code;
    return Publish(kFunction, std::make_unique<EventBox>(manual_reset != 0), event);
  });
}

rz_result RZ_CALL rz_event_free(rz_event* event) {
  return Guard("rz_event_free", [&] { return FreeHandle<EventBox>("rz_event_free", event); });
}

rz_result RZ_CALL rz_event_set(rz_event* event) {
  return Guard("rz_event_set", [&] {
    return WithHandle<EventBox>("rz_event_set", event,
                                [](EventBox& box) { return Record(box.event.Set()); });
  });
}

rz_result RZ_CALL rz_event_reset(rz_event* event) {
  return Guard("rz_event_reset", [&] {
    return WithHandle<EventBox>("rz_event_reset", event,
                                [](EventBox& box) { return Record(box.event.Reset()); });
  });
}

rz_result RZ_CALL rz_event_wait(rz_event* event, unsigned int timeout) {
  return Guard("rz_event_wait", [&] {
    // Whatever Wait_ms() reports, success or not, is recorded and its code returned; the timeout
    // is passed on without a check here.
    return WithHandle<EventBox>("rz_event_wait", event,
                                [&](EventBox& box) { return Record(box.event.Wait_ms(timeout)); });
  });
}

rz_result RZ_CALL rz_semaphore_create(uint64_t initial_count, uint64_t maximum_count,
                                      const char* name, rz_semaphore** semaphore) {
  static const char kFunction[] = "rz_semaphore_create";
  return Guard(kFunction, [&] {
    if (const rz_result code = CheckOut(kFunction, semaphore); code != OK) return code;
    // A null name passes CheckText() and reaches the constructor as null; a name that is not UTF-8
    // ends the call with UNSUPPORTED_CONVERSION before any semaphore is made.
    if (const rz_result code = CheckText(kFunction, "the name", name); code != OK) return code;
    return Publish(kFunction, std::make_unique<SemaphoreBox>(initial_count, maximum_count, name),
                   semaphore);
  });
}

rz_result RZ_CALL rz_semaphore_free(rz_semaphore* semaphore) {
  return Guard("rz_semaphore_free",
               [&] { return FreeHandle<SemaphoreBox>("rz_semaphore_free", semaphore); });
}

int RZ_CALL rz_semaphore_is_valid(rz_semaphore* semaphore) {
  // An exception answers 0 as well, so 0 does not tell an unusable handle from a semaphore that is
  // not valid.
  return GuardValue(0, [&] {
    const Use<SemaphoreBox> use(semaphore);
    // Code() has to be tested first: the box is reached only when the handle was accepted.
    return use.Code() == OK && use->semaphore.IsValid() ? 1 : 0;
  });
}

rz_result RZ_CALL rz_semaphore_release(rz_semaphore* semaphore) {
  return Guard("rz_semaphore_release", [&] {
    // Release() gives only a yes or no, so a failure comes out as STATE_ERROR whatever its cause.
    return WithHandle<SemaphoreBox>("rz_semaphore_release", semaphore, [](SemaphoreBox& box) {
      // The C++ Release answers true when it failed.
      return Record(Result(box.semaphore.Release() ? STATE_ERROR : OK));
    });
  });
}

rz_result RZ_CALL rz_semaphore_wait(rz_semaphore* semaphore, unsigned int timeout) {
  return Guard("rz_semaphore_wait", [&] {
    return WithHandle<SemaphoreBox>("rz_semaphore_wait", semaphore, [&](SemaphoreBox& box) {
      return Record(box.semaphore.Wait_ms(timeout));
    });
  });
}
}
