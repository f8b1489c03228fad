// This library's own module, recorded when the library is attached: the
// anchor of the log4cxx place and of the default configuration file.
#ifndef REZIDIDAZI_SRC_LOG_LIBRARYMODULE_H
#define REZIDIDAZI_SRC_LOG_LIBRARYMODULE_H

#include <string>

namespace ReZididAzi::detail {

// The attach step of the entry point, once the process-wide objects exist:
// records the library's module.
void AttachLibrary(const void* module);
// The detach step, before the process-wide objects are destroyed: releases
// log4cxx when no bound logger remains, frees the sink registry, and from
// then on the process-wide objects count as gone.
void DetachLibrary();
// The detach step of an unloading that the platform's loader runs under its
// own lock (Windows' FreeLibrary): as DetachLibrary, but it never waits for
// sLoggerMutex (log4cxx stays loaded when another thread holds it), never
// logs and calls no user code.
void DetachLibraryWithoutWaiting();
// Whether that step is under way.
bool IsLibraryDetaching();
// The process-wide objects are destroyed at process exit, where the entry
// point released nothing: from now on they count as gone.
void EndLibraryObjects();
// Whether the library is attached: its process-wide objects (the logger's
// mutex among them) exist. False before the C runtime constructed them and
// after the exit clean-up began destroying them.
bool IsLibraryAttached();

// The folder of the recorded module's file, without its trailing separator;
// empty when no module was recorded or its file cannot be determined.
std::string LibraryFolder();

}  // namespace ReZididAzi::detail

#endif
