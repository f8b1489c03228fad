// The loader calls DllMain once the C runtime has constructed the library's
// process-wide objects (attach), and before it destroys them (detach).
#include "platform/EntryPoint.h"

#include <windows.h>

#include "log/LibraryModule.h"

namespace ReZididAzi::platform {

// DllMain attaches and detaches; the objects' own end has nothing to add.
void ProcessObjectsConstructed() {}
void ProcessObjectsEnding() {}

}  // namespace ReZididAzi::platform

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      ReZididAzi::detail::AttachLibrary(instance);
      break;
    case DLL_PROCESS_DETACH:
      ReZididAzi::detail::DetachLibrary();
      break;
    default:
      break;
  }
  return TRUE;
}
