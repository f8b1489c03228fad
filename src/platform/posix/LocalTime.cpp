// The local time through localtime_r, formatted with the C library's fixed
// English names whatever the locale.
#include "platform/LocalTime.h"

#include <time.h>

#include <cstdio>

namespace ReZididAzi::platform {
namespace {

constexpr const char kDays[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char kMonths[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

// False when the clock or the conversion fails, or when the text has an unexpected length; in that
// last case `text` has already been written.
bool CurrentDateText(char (&text)[kDateTextLength + 2]) {
  const time_t now = ::time(nullptr);
  struct tm local;
  if (now == static_cast<time_t>(-1) || ::localtime_r(&now, &local) == nullptr) return false;
  // Both fields index the name tables below, 0 being Sunday and January.
  if (local.tm_wday < 0 || local.tm_wday > 6 || local.tm_mon < 0 || local.tm_mon > 11) {
    return false;
  }
  const int length = std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %04d\n",
                                   kDays[local.tm_wday], kMonths[local.tm_mon], local.tm_mday,
                                   local.tm_hour, local.tm_min, local.tm_sec, local.tm_year + 1900);
  // snprintf answers the length without the terminator: "Mon Jan 01 09:05:00 2024" and the newline
  // make 25. A five-digit year gives 26.
  return length == kDateTextLength + 1;
}

}  // namespace ReZididAzi::platform
