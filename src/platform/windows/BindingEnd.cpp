// The binding DLL's entry point: at process exit (`reserved` not null) it is
// detached before log4cxx.dll and long before the library, whose own exit
// steps would run after log4cxx is gone.
#include "platform/BindingEnd.h"

#include <windows.h>

#include <atomic>

namespace ReZididAzi::platform {
namespace {

std::atomic<void (*)()> gOnEnd{nullptr};

}  // namespace

void CallAtProcessEnd(void (*onEnd)()) {
  gOnEnd.store(onEnd, std::memory_order_release);
}

}  // namespace ReZididAzi::platform

extern "C" BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH && reserved != nullptr) {
    void (*const onEnd)() = ReZididAzi::platform::gOnEnd.exchange(nullptr);
    if (onEnd != nullptr) onEnd();
  }
  return TRUE;
}
