/*
 * Puts a semaphore on a platform object and turns its wait answers into Results by the same table
 * as Event. Both counts are cut to 32 bits and checked before the platform is asked; a refused
 * pair leaves mData null, which IsValid reports.
 */
#include <cstdint>

#include <ReZididAzi/Event.h>

#include "platform/SemaphoreObject.h"
#include "sync/SignalWait.h"

namespace ReZididAzi {
namespace {

// The platform takes counts as signed 32-bit numbers: the low 32 bits.
int32_t PlatformCount(unsigned long long count) {
  // 4294967297 becomes 1, while 4294967295 becomes -1, which AreCountsAccepted refuses.
  return static_cast<int32_t>(static_cast<uint32_t>(count & 0xFFFFFFFFu));
}

// What the platform refuses to create.
bool AreCountsAccepted(int32_t initial, int32_t maximum) {
  return maximum >= 1 && initial >= 0 && initial <= maximum;
}

SemaphoreData* Create(unsigned long long initialCount, unsigned long long maximumCount,
                      const char* name) {
  const int32_t initial = PlatformCount(initialCount);
  const int32_t maximum = PlatformCount(maximumCount);
  // The test sees the cut values, so a maximum of 4294967296 is refused as 0.
  if (!AreCountsAccepted(initial, maximum)) return nullptr;
  return platform::CreateSemaphoreObject(initial, maximum, name);
}

}  // namespace

Semaphore::Semaphore(unsigned long long initialCount, unsigned long long maximumCount, char* name)
    : mData(Create(initialCount, maximumCount, name)) {}

Semaphore::~Semaphore() {
  platform::DestroySemaphoreObject(mData);
  mData = nullptr;
}

bool Semaphore::IsValid() const {
  return mData != nullptr;
}

bool Semaphore::Release() {
  // The platform's answer is inverted: the caller gets true where ReleaseSemaphoreObject gave
  // false.
  return !platform::ReleaseSemaphoreObject(mData);
}

Result Semaphore::Wait() {
  const platform::WaitAnswer answer =
      platform::WaitSemaphoreObject(mData, platform::kWaitWithoutLimit);
  if (detail::IsWaitDone(answer)) return Result(OK);
  return detail::SignalWaitResult(answer, false, RZ_HERE("ReZididAzi::Semaphore::Wait"));
}

Result Semaphore::Wait_ms(unsigned int timeout) {
  const platform::WaitAnswer answer = platform::WaitSemaphoreObject(mData, timeout);
  if (detail::IsWaitDone(answer)) return Result(OK);
  // `true` lets an expired timeout come back as TIMEOUT, without a log record.
  return detail::SignalWaitResult(answer, true, RZ_HERE("ReZididAzi::Semaphore::Wait_ms"));
}

}  // namespace ReZididAzi
