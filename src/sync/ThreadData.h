// The private part of a Thread: what the controlling threads and the worker
// share.
#ifndef REZIDIDAZI_SRC_SYNC_THREADDATA_H
#define REZIDIDAZI_SRC_SYNC_THREADDATA_H

#include <ReZididAzi/Event.h>
#include <ReZididAzi/Gate.h>
#include <ReZididAzi/Logger.h>

#include <atomic>
#include <memory>
#include <string>

#include "platform/ThreadWorker.h"
#include "sync/GateHold.h"

namespace ReZididAzi {

struct ThreadData {
  ThreadData(const char* threadName, unsigned int initialPriority, Logger* threadLogger);

  // Logs the change and applies `value` to `worker`, or to the calling
  // thread when it is null. With priorityLock held.
  Result SetPriorityInternal(platform::Worker* worker, unsigned int value);

  unsigned int priority;  // guarded by priorityLock
  // Read and written by both parties without a lock.
  std::atomic<bool> running{false};
  std::atomic<bool> stopping{false};
  const std::string name;
  // Written by the worker (and cleared when its body threw).
  std::atomic<unsigned long> threadId{0};
  // The current or last worker, until the next start or the destructor.
  platform::WorkerPtr threadHandle;
  Gate priorityLock;
  // Made by the first start; the worker sets it once it runs.
  std::unique_ptr<Event> startedEvent;
  // Runs whose worker has started: what a start waits for when the event
  // cannot tell it.
  std::atomic<unsigned long> startedRuns{0};
  Logger* const logger;  // not owned here
};

}  // namespace ReZididAzi

#endif
