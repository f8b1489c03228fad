// The binding module's own end, where the platform tells a module that the
// process ends: the loader detaches the binding before log4cxx, which it
// imports, and both before the library, which loaded them later.
#ifndef REZIDIDAZI_SRC_PLATFORM_BINDINGEND_H
#define REZIDIDAZI_SRC_PLATFORM_BINDINGEND_H

namespace ReZididAzi::platform {

// Calls `onEnd` once when the process ends while the binding module is
// loaded (not when it is unloaded before), or never where the library sees
// that moment itself (POSIX: its exit step registered after log4cxx's load).
void CallAtProcessEnd(void (*onEnd)());

}  // namespace ReZididAzi::platform

#endif
