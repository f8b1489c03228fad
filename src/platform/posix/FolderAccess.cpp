#include "platform/FolderAccess.h"

#include <unistd.h>

namespace ReZididAzi::platform {

// Creating an entry needs write and search permission on the folder; access
// checks them against the real ids, as a logging process runs.
bool CanWriteInFolder(const std::string& folder) {
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace ReZididAzi::platform
