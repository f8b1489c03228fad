// The platform's loader, as SharedLibrary uses it. Handles are the loader's
// own; every call but LoadLibraryFile takes one that is not null.
#ifndef REZIDIDAZI_SRC_PLATFORM_LIBRARYLOADER_H
#define REZIDIDAZI_SRC_PLATFORM_LIBRARYLOADER_H

#include <string>

namespace ReZididAzi::platform {

// Loads the file at `path` (UTF-8), binding every symbol now; `global` lets
// its symbols serve libraries loaded later, where the loader distinguishes.
// Null with the loader's text in `error`.
void* LoadLibraryFile(const std::string& path, bool global, std::string& error);
// The address of an exported symbol, or null with the loader's text.
void* FindLibrarySymbol(void* library, const char* name, std::string& error);
// Whether `address` lies inside the library's own image.
bool LibraryContains(void* library, const void* address);
// Releases the library; false with the loader's text when it refused.
bool FreeLibraryFile(void* library, std::string& error);

}  // namespace ReZididAzi::platform

#endif
