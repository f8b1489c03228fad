// The local time through the C runtime's 64-bit time and asctime_s, whose
// names are English whatever the locale.
#include "platform/LocalTime.h"

#include <time.h>

namespace ReZididAzi::platform {

bool CurrentDateText(char (&text)[kDateTextLength + 2]) {
  const __time64_t now = ::_time64(nullptr);
  struct tm local;
  if (now == -1 || ::_localtime64_s(&local, &now) != 0) return false;
  return ::asctime_s(text, sizeof text, &local) == 0;
}

}  // namespace ReZididAzi::platform
