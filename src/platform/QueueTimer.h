// The process's timer queue behind Timer: timers whose calls run on pool
// threads.
#ifndef REZIDIDAZI_SRC_PLATFORM_QUEUETIMER_H
#define REZIDIDAZI_SRC_PLATFORM_QUEUETIMER_H

namespace ReZididAzi::platform {

class QueueTimer;
using TimerRoutine = void (*)(void* parameter);

// Arms a timer on the default queue: `routine(parameter)` runs `dueMs` after
// now, then every `periodMs` (0: once). Null when the platform refused.
QueueTimer* CreateQueueTimer(TimerRoutine routine, void* parameter, unsigned int dueMs,
                             unsigned int periodMs);

// Deletes a timer, waiting for its running calls; none starts afterwards.
void DeleteQueueTimer(QueueTimer* timer);

}  // namespace ReZididAzi::platform

#endif
