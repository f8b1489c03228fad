/*
 * Builds the state that a thread's controllers and its worker share, and applies priority changes
 * to the worker, recording the attempt first and any failure after it.
 */
#include "sync/ThreadData.h"

#include "sync/ThreadLog.h"

namespace ReZididAzi {

// A null name is stored as the empty string, which SetPriorityInternal takes as nameless.
ThreadData::ThreadData(const char* threadName, unsigned int initialPriority, Logger* threadLogger)
    : priority(initialPriority),
      name(threadName != nullptr ? threadName : ""),
      logger(threadLogger) {}

Result ThreadData::SetPriorityInternal(platform::Worker* worker, unsigned int value) {
  constexpr const char* kFunction = "ReZididAzi::ThreadData::SetPriorityInternal";
  // Without a name the record shows the id, which is 0 until one is stored.
  if (name.empty()) {
    detail::ThreadInfo(logger, RZ_HERE(kFunction), "Set the priority of the thread %lu to %u",
                       threadId.load(), value);
  } else {
    detail::ThreadInfo(logger, RZ_HERE(kFunction), "Set the priority of the thread %s to %u",
                       name.c_str(), value);
  }
  unsigned int error = 0;
  if (platform::SetWorkerPriority(worker, value, error)) return Result(OK);
  return detail::ThreadFail(
      logger, THREAD_ERROR, RZ_HERE(kFunction),
      "Fail to set the thread priority. Probably require more privileges. Error = %d",
      static_cast<int>(error));
}

}  // namespace ReZididAzi
