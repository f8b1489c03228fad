// The bytes that a path handed to a file service names on POSIX.
#ifndef REZIDIDAZI_SRC_PLATFORM_POSIX_PATHBYTES_H
#define REZIDIDAZI_SRC_PLATFORM_POSIX_PATHBYTES_H

#include <string>

#include "platform/PathText.h"
#include "string/FileSystemText.h"

namespace ReZididAzi::platform {

// Narrow text as it stands; a String by its file-system bytes.
inline std::string PathBytes(const PathText& path) {
  return path.Narrow() != nullptr ? std::string(path.Narrow())
                                  : detail::FileSystemBytes(*path.Text());
}

}  // namespace ReZididAzi::platform

#endif
