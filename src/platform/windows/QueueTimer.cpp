// The Windows timer queue: timers of the default queue, their calls on the
// platform's thread pool.
#include "platform/QueueTimer.h"

#include <windows.h>

#include <new>

namespace ReZididAzi::platform {

class QueueTimer {
 public:
  QueueTimer(TimerRoutine timerRoutine, void* timerParameter)
      : routine(timerRoutine), parameter(timerParameter) {}

  static VOID CALLBACK Fire(PVOID raw, BOOLEAN) {
    const QueueTimer& timer = *static_cast<const QueueTimer*>(raw);
    timer.routine(timer.parameter);
  }

  const TimerRoutine routine;
  void* const parameter;
  HANDLE handle = nullptr;
};

QueueTimer* CreateQueueTimer(TimerRoutine routine, void* parameter, unsigned int dueMs,
                             unsigned int periodMs) {
  auto* timer = new (std::nothrow) QueueTimer(routine, parameter);
  if (timer == nullptr) return nullptr;
  if (CreateTimerQueueTimer(&timer->handle, nullptr, QueueTimer::Fire, timer, dueMs, periodMs,
                            WT_EXECUTEDEFAULT) == FALSE) {
    delete timer;
    return nullptr;
  }
  return timer;
}

void DeleteQueueTimer(QueueTimer* timer) {
  // The invalid handle as completion event: wait for a running call.
  DeleteTimerQueueTimer(nullptr, timer->handle, INVALID_HANDLE_VALUE);
  delete timer;
}

}  // namespace ReZididAzi::platform
