/*
 * Opens a file for binary reading by its UTF-8 path, widened for _wfopen; null on failure.
 */
#include "platform/FileOpen.h"

#include <stdio.h>

#include "string/Utf8.h"

namespace ReZididAzi::platform {

std::FILE* OpenForReading(const std::string& path) {
  const std::wstring wide = detail::Utf8ToWide(path.data(), path.size());
  return ::_wfopen(wide.c_str(), L"rb");
}

}  // namespace ReZididAzi::platform
