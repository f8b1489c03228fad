// Thread for C: a worker that runs a C function, and the calls about the
// calling thread.
#include <ReZididAzi/Thread.h>
#include <ReZididAzi/c/Thread.h>

#include <cstdint>
#include <memory>

#include "c/Handles.h"

namespace ReZididAzi::capi {
namespace {

// The handle whose body the calling thread runs, if any: such a thread must
// not free, start or wait for its own thread.
thread_local std::uintptr_t tBody;

// The object behind a thread handle: it runs the caller's C function as the body of a Thread.
// While the body runs, its thread is marked with the handle in tBody, which is how the calls below
// recognise a thread acting on itself.
class ThreadBox final : public Thread {
 public:
  static constexpr Family kFamily = Family::Thread;

  ThreadBox(const char* name, unsigned int priority, bool enableLogging,
            rz_thread_function function, void* context)
      : Thread(name, priority, enableLogging), mFunction(function), mContext(context) {}
  // The worker has ended when the base destructor runs; it waits here, while
  // the members the body uses still exist.
  ~ThreadBox() override {
    // Waits without a time limit, so a body that does not return keeps the free from returning.
    WaitUntilSignaled();
  }
  ThreadBox(const ThreadBox&) = delete;
  ThreadBox& operator=(const ThreadBox&) = delete;

  // Known once the box is in the table, before any start.
  void SetHandle(std::uintptr_t handle) {
    mHandle = handle;
  }

  Result Function() override {
    // Restores the mark in a destructor, so it is undone on every way out of the body, an
    // exception included.
    struct Mark {
      explicit Mark(std::uintptr_t handle) : previous(tBody) {
        tBody = handle;
      }
      ~Mark() {
        tBody = previous;
      }
      const std::uintptr_t previous;
    } mark(mHandle);
    // The body gets the same handle that the creator holds, so it can ask rz_thread_is_stopping
    // about itself.
    return Result(mFunction(reinterpret_cast<rz_thread*>(mHandle), mContext));
  }

 private:
  const rz_thread_function mFunction;
  // Only passed through to the body; nothing here frees it, so it must stay valid for as long as
  // the body uses it.
  void* const mContext;
  // 0 until the box has been published, because the table makes the handle.
  std::uintptr_t mHandle = 0;
};

bool IsOwnBody(const rz_thread* thread) {
  // The test for 0 matters: outside a body tBody is 0, and a null handle would otherwise count as
  // the thread's own, so that freeing null would be refused instead of answering OK.
  return tBody != 0 && tBody == reinterpret_cast<std::uintptr_t>(thread);
}

rz_result RefuseOwnBody(const char* function) {
  return Mistake(STATE_ERROR, function, "called from the thread's own body");
}

}  // namespace
}  // namespace ReZididAzi::capi

using namespace ReZididAzi;
using namespace ReZididAzi::capi;

extern "C" {

rz_result RZ_CALL rz_thread_create(const char* name, unsigned int priority, int enable_logging,
                                   rz_thread_function function, void* context, rz_thread** thread) {
  static const char kFunction[] = "rz_thread_create";
  return Guard(kFunction, [&] {
    if (const rz_result code = CheckOut(kFunction, thread); code != OK) return code;
    if (function == nullptr) return Mistake(INVALID_ARGUMENT, kFunction, "the function is null");
    if (!Thread::IsPriorityValid(priority)) {
      return Mistake(INVALID_ARGUMENT, kFunction, "the priority is out of range");
    }
    if (const rz_result code = CheckText(kFunction, "the name", name); code != OK) return code;
    auto box = std::make_unique<ThreadBox>(name, priority, enable_logging != 0, function, context);
    // Publish takes the box over, so its address is kept here to reach it afterwards.
    ThreadBox* const made = box.get();
    const rz_result code = Publish(kFunction, std::move(box), thread);
    // Only on OK does the box still exist: when Publish fails it has destroyed the box, and `made`
    // points to nothing.
    if (code == OK) made->SetHandle(reinterpret_cast<std::uintptr_t>(*thread));
    return code;
  });
}

rz_result RZ_CALL rz_thread_free(rz_thread* thread) {
  static const char kFunction[] = "rz_thread_free";
  return Guard(kFunction, [&] {
    // Retire would not catch this, since a running body holds no use of its handle. The box's
    // destructor would then wait for the very thread it runs on.
    if (IsOwnBody(thread)) return RefuseOwnBody(kFunction);
    return FreeHandle<ThreadBox>(kFunction, thread, [](ThreadBox& box) {
      // Asks the worker to stop while the box is still whole; the destructor that follows waits
      // for it to end.
      if (box.IsRunning()) box.StopThread();
    });
  });
}

rz_result RZ_CALL rz_thread_start(rz_thread* thread) {
  static const char kFunction[] = "rz_thread_start";
  return Guard(kFunction, [&] {
    if (IsOwnBody(thread)) return RefuseOwnBody(kFunction);
    return WithHandle<ThreadBox>(kFunction, thread,
                                 [](ThreadBox& box) { return Record(box.StartThread()); });
  });
}

// Has no own-body check, unlike free, start and wait, so a body may call it on its own handle.
rz_result RZ_CALL rz_thread_stop(rz_thread* thread) {
  return Guard("rz_thread_stop", [&] {
    return WithHandle<ThreadBox>("rz_thread_stop", thread,
                                 [](ThreadBox& box) { return Record(box.StopThread()); });
  });
}

rz_result RZ_CALL rz_thread_wait(rz_thread* thread, unsigned int timeout) {
  static const char kFunction[] = "rz_thread_wait";
  return Guard(kFunction, [&] {
    if (IsOwnBody(thread)) return RefuseOwnBody(kFunction);
    return WithHandle<ThreadBox>(kFunction, thread, [&](ThreadBox& box) {
      // RZ_INFINITE selects the overload without a limit and is not passed on as a number of
      // milliseconds. The use is held throughout, so a free on another thread waits for this call
      // to end.
      return Record(timeout == RZ_INFINITE ? box.WaitUntilSignaled()
                                           : box.WaitUntilSignaled(timeout));
    });
  });
}

int RZ_CALL rz_thread_is_running(rz_thread* thread) {
  return GuardValue(0, [&] {
    const Use<ThreadBox> use(thread);
    return use.Code() == OK && use->IsRunning() ? 1 : 0;
  });
}

int RZ_CALL rz_thread_is_stopping(rz_thread* thread) {
  // The fallback is 1, and a handle that is not live reads as 1 as well, so a loop that runs until
  // it is told to stop ends instead of running on.
  return GuardValue(1, [&] {
    const Use<ThreadBox> use(thread);
    return use.Code() != OK || use->IsStopping() ? 1 : 0;
  });
}

// The thread's own exit code and a refusal of the handle come back through the same value; a
// refusal's description begins with this function's name.
rz_result RZ_CALL rz_thread_exit_code(rz_thread* thread) {
  return Guard("rz_thread_exit_code", [&] {
    return WithHandle<ThreadBox>("rz_thread_exit_code", thread,
                                 [](ThreadBox& box) { return Record(box.GetExitCode()); });
  });
}

rz_result RZ_CALL rz_thread_get_priority(rz_thread* thread, unsigned int* priority) {
  static const char kFunction[] = "rz_thread_get_priority";
  return Guard(kFunction, [&] {
    return WithHandle<ThreadBox>(kFunction, thread, [&](ThreadBox& box) {
      if (priority == nullptr) return Mistake(INVALID_ARGUMENT, kFunction, "priority is null");
      *priority = box.GetPriority();
      return Record(Result(OK));
    });
  });
}

rz_result RZ_CALL rz_thread_set_priority(rz_thread* thread, unsigned int priority) {
  return Guard("rz_thread_set_priority", [&] {
    return WithHandle<ThreadBox>("rz_thread_set_priority", thread,
                                 [&](ThreadBox& box) { return Record(box.SetPriority(priority)); });
  });
}

unsigned int RZ_CALL rz_thread_id(rz_thread* thread) {
  return GuardValue(0u, [&] {
    const Use<ThreadBox> use(thread);
    // 0 stands for a handle that is not live. The cast matches the one in rz_thread_current_id, so
    // the two ids can be compared.
    return use.Code() == OK ? static_cast<unsigned int>(use->GetThreadID()) : 0u;
  });
}

unsigned int RZ_CALL rz_thread_current_id(void) {
  return static_cast<unsigned int>(Thread::GetCurrentThreadID());
}

void RZ_CALL rz_thread_sleep(unsigned int milliseconds) {
  Thread::Sleep(milliseconds);
}

void RZ_CALL rz_thread_yield(void) {
  Thread::SwitchToThread();
}

long long RZ_CALL rz_tick_count(void) {
  return Thread::GetTickCount();
}

long long RZ_CALL rz_tick_count_micro(void) {
  return Thread::GetTickCountMicro();
}
}
