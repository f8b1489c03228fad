// Opening a file by its UTF-8 path with the C runtime's streams.
#ifndef REZIDIDAZI_SRC_PLATFORM_FILEOPEN_H
#define REZIDIDAZI_SRC_PLATFORM_FILEOPEN_H

#include <cstdio>
#include <string>

namespace ReZididAzi::platform {

// Opens `path` (UTF-8) for reading bytes, or null. On Windows through the
// path's wide form (_wfopen): the narrow form passes through the ANSI code
// page.
std::FILE* OpenForReading(const std::string& path);

}  // namespace ReZididAzi::platform

#endif
