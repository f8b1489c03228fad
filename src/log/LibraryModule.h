// This library's own module, recorded when the library is attached: the
// anchor of the log4cxx place and of the default configuration file.
#ifndef REZIDIDAZI_SRC_LOG_LIBRARYMODULE_H
#define REZIDIDAZI_SRC_LOG_LIBRARYMODULE_H

#include <string>

namespace ReZididAzi::detail {

// The attach step of the entry point: records the module, and from now on
// the library's process-wide objects exist.
void RecordLibraryModule();
// The last detach step: the process-wide objects are about to be destroyed.
void MarkLibraryDetached();
// Whether the library is attached: its process-wide objects (the logger's
// mutex among them) exist. False before the C runtime constructed them and
// after the exit clean-up began destroying them.
bool IsLibraryAttached();

// The folder of the recorded module's file, without its trailing separator;
// empty when no module was recorded or its file cannot be determined.
std::string LibraryFolder();

}  // namespace ReZididAzi::detail

#endif
