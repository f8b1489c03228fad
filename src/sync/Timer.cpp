#include <ReZididAzi/Timer.h>

#include "platform/QueueTimer.h"

namespace ReZididAzi {

struct TimerData {
  platform::QueueTimer* timerHandle;  // null while no timer exists
  const Timer::Callback callback;
  void* const context;
  const unsigned int period;
  const bool periodic;
};

namespace {

// The firing routine: the queue hands back the TimerData.
void Fire(void* parameter) {
  const TimerData& data = *static_cast<const TimerData*>(parameter);
  data.callback(data.context);
}

}  // namespace

Timer::Timer(unsigned int period, bool periodic, void* context, Callback callback)
    : mData(new TimerData{nullptr, callback, context, period, periodic}) {}

Timer::~Timer() {
  if (mData->timerHandle != nullptr) platform::DeleteQueueTimer(mData->timerHandle);
  delete mData;
  mData = nullptr;
}

Result Timer::Start() {
  // A second timer could never be deleted again: an armed timer is refused.
  if (mData->timerHandle != nullptr) return Result(STATE_ERROR);
  mData->timerHandle =
      platform::CreateQueueTimer(Fire, mData, mData->period, mData->periodic ? mData->period : 0);
  return mData->timerHandle != nullptr ? Result(OK) : Result(NOT_INITIALIZED);
}

Result Timer::Cancel() {
  if (mData->timerHandle == nullptr) return Result(NOT_INITIALIZED);
  platform::DeleteQueueTimer(mData->timerHandle);
  mData->timerHandle = nullptr;
  return Result(OK);
}

bool Timer::IsValid() const {
  return mData != nullptr && mData->timerHandle != nullptr;
}

}  // namespace ReZididAzi
