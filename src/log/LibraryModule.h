// This library's own module, recorded when the library is attached: the
// anchor of the log4cxx place and of the default configuration file.
#ifndef REZIDIDAZI_SRC_LOG_LIBRARYMODULE_H
#define REZIDIDAZI_SRC_LOG_LIBRARYMODULE_H

#include <string>

namespace ReZididAzi::detail {

// The attach step of the entry point.
void RecordLibraryModule();

// The folder of the recorded module's file, without its trailing separator;
// empty when no module was recorded or its file cannot be determined.
std::string LibraryFolder();

}  // namespace ReZididAzi::detail

#endif
