// The Windows event: an unnamed kernel event.
#include "platform/EventObject.h"

#include <windows.h>

#include <new>

#include "platform/windows/WaitResult.h"

namespace ReZididAzi {

struct EventData {
  HANDLE handle;  // null when the platform refused to create it
};

namespace platform {

EventData* CreateEventObject(bool manualReset) {
  SignalSecurity security;
  return new (std::nothrow)
      EventData{CreateEventA(security.Get(), manualReset ? TRUE : FALSE, FALSE, nullptr)};
}

void DestroyEventObject(EventData* event) {
  if (event == nullptr) return;
  if (event->handle != nullptr) CloseHandle(event->handle);
  delete event;
}

bool SetEventObject(EventData* event) {
  return event != nullptr && SetEvent(event->handle) != FALSE;
}

bool ResetEventObject(EventData* event) {
  return event != nullptr && ResetEvent(event->handle) != FALSE;
}

WaitAnswer WaitEventObject(EventData* event, unsigned int timeoutMs) {
  return WaitForHandle(event != nullptr ? event->handle : nullptr, timeoutMs);
}

}  // namespace platform
}  // namespace ReZididAzi
