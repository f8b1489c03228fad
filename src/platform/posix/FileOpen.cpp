#include "platform/FileOpen.h"

namespace ReZididAzi::platform {

// Paths are bytes here; UTF-8 passes as it stands.
std::FILE* OpenForReading(const std::string& path) {
  return std::fopen(path.c_str(), "rb");
}

}  // namespace ReZididAzi::platform
