// The diagnostic channel of last resort ("debugger output"): used where
// logging itself cannot be trusted.
#ifndef REZIDIDAZI_SRC_PLATFORM_DEBUGOUTPUT_H
#define REZIDIDAZI_SRC_PLATFORM_DEBUGOUTPUT_H

namespace ReZididAzi::platform {

// Writes one line; on POSIX to standard error.
void DebugOutput(const char* text);

}  // namespace ReZididAzi::platform

#endif
