// Whether a process may create or write files in a folder, tested without
// changing what is tested.
#ifndef REZIDIDAZI_SRC_PLATFORM_FOLDERACCESS_H
#define REZIDIDAZI_SRC_PLATFORM_FOLDERACCESS_H

#include <string>

namespace ReZididAzi::platform {

// True when `folder` (UTF-8) exists and this process may create a file in
// it now.
bool CanWriteInFolder(const std::string& folder);

// True when `file` (UTF-8) exists and this process may open it for writing
// now; neither its content nor its times change.
bool CanWriteFile(const std::string& file);

// Makes a new folder, under the temporary folder, that only this user may
// enter; its UTF-8 path, or empty when none could be made.
std::string MakePrivateFolder();

}  // namespace ReZididAzi::platform

#endif
