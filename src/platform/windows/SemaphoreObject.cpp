// The Windows semaphore: a kernel semaphore, unnamed or named.
#include "platform/SemaphoreObject.h"

#include <windows.h>

#include <new>

#include "platform/windows/WaitResult.h"

namespace ReZididAzi {

struct SemaphoreData {
  HANDLE handle;
};

namespace platform {

SemaphoreData* CreateSemaphoreObject(int32_t initialCount, int32_t maximumCount, const char* name) {
  SignalSecurity security;
  // An empty name counts as no name, so such semaphores stay separate instead of being shared.
  const char* const platformName = name != nullptr && *name != '\0' ? name : nullptr;
  // When a semaphore of this name already exists, Windows opens it and ignores both counts.
  const HANDLE handle = CreateSemaphoreA(security.Get(), initialCount, maximumCount, platformName);
  if (handle == nullptr) return nullptr;
  auto* semaphore = new (std::nothrow) SemaphoreData{handle};
  // Nothing owns the kernel handle yet when the allocation fails, so it would leak if not closed
  // here.
  if (semaphore == nullptr) CloseHandle(handle);
  return semaphore;
}

void DestroySemaphoreObject(SemaphoreData* semaphore) {
  if (semaphore == nullptr) return;
  CloseHandle(semaphore->handle);
  delete semaphore;
}

bool ReleaseSemaphoreObject(SemaphoreData* semaphore) {
  // Windows refuses a release that would lift the count above its maximum, which comes back as
  // false.
  return semaphore != nullptr && ReleaseSemaphore(semaphore->handle, 1, nullptr) != FALSE;
}

WaitAnswer WaitSemaphoreObject(SemaphoreData* semaphore, unsigned int timeoutMs) {
  return WaitForHandle(semaphore != nullptr ? semaphore->handle : nullptr, timeoutMs);
}

}  // namespace platform
}  // namespace ReZididAzi
