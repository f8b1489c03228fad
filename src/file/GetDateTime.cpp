// GetDateTime: the local time as 24 characters, never past the buffer.
#include <ReZididAzi/FileTool.h>

#include <algorithm>
#include <cstring>

#include "platform/LocalTime.h"

namespace ReZididAzi {

void GetDateTime(char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return;
  char text[platform::kDateTextLength + 2];
  if (!platform::CurrentDateText(text)) {
    buffer[0] = '\0';
    return;
  }
  // The whole formatted text when it fits, then the line feed is cut off.
  const int copied = std::min(size, static_cast<int>(sizeof text));
  std::memcpy(buffer, text, static_cast<size_t>(copied));
  buffer[std::min(platform::kDateTextLength, size - 1)] = '\0';
}

}  // namespace ReZididAzi
