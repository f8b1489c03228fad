#include "platform/DebugOutput.h"

#include <windows.h>

namespace ReZididAzi::platform {

// What a debugger attached to the process shows.
void DebugOutput(const char* text) {
  ::OutputDebugStringA(text != nullptr ? text : "");
}

}  // namespace ReZididAzi::platform
