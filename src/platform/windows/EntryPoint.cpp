// The loader calls DllMain once the C runtime has constructed the library's
// process-wide objects (attach), and before it destroys them (detach).
#include "platform/EntryPoint.h"

#include <windows.h>

#include "log/LibraryModule.h"

namespace ReZididAzi::platform {

// DllMain attaches and detaches.
void ProcessObjectsConstructed() {}

// At process exit DllMain leaves everything as it stands; once the C
// runtime destroys the objects, a logger made later (by a DLL detached after
// this one) must not reach them.
void ProcessObjectsEnding() {
  detail::EndLibraryObjects();
}

}  // namespace ReZididAzi::platform

// At process exit (`reserved` not null) the other threads were ended
// wherever they stood, possibly holding the logger's mutex, and log4cxx is
// about to be detached as well: nothing is waited for or released. A
// FreeLibrary runs this under the loader lock: the release of log4cxx then
// never waits, logs or calls user code.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      ReZididAzi::detail::AttachLibrary(instance);
      break;
    case DLL_PROCESS_DETACH:
      if (reserved == nullptr) ReZididAzi::detail::DetachLibraryWithoutWaiting();
      break;
    default:
      break;
  }
  return TRUE;
}
