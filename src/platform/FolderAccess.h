// Whether a process may create files in a folder.
#ifndef REZIDIDAZI_SRC_PLATFORM_FOLDERACCESS_H
#define REZIDIDAZI_SRC_PLATFORM_FOLDERACCESS_H

#include <string>

namespace ReZididAzi::platform {

// True when `folder` (UTF-8) exists and this process may create a file in
// it now.
bool CanWriteInFolder(const std::string& folder);

}  // namespace ReZididAzi::platform

#endif
