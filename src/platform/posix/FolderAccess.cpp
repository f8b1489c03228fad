#include "platform/FolderAccess.h"

#include <stdlib.h>
#include <unistd.h>

#include "platform/FileSystem.h"

namespace ReZididAzi::platform {

// Creating an entry needs write and search permission on the folder; access
// checks them against the real ids, as a logging process runs.
bool CanWriteInFolder(const std::string& folder) {
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool CanWriteFile(const std::string& file) {
  return ::access(file.c_str(), W_OK) == 0;
}

// mkdtemp makes the folder with mode 0700.
std::string MakePrivateFolder() {
  std::string folder;
  TempFolder(folder);
  std::string path = folder + "/rz-diagnosis-XXXXXX";
  return ::mkdtemp(path.data()) != nullptr ? path : std::string();
}

}  // namespace ReZididAzi::platform
