// The logging state for C, as `rztool doctor` prints it.
#include <ReZididAzi/LogStatus.h>
#include <ReZididAzi/c/LogStatus.h>

#include "c/Boundary.h"

using namespace ReZididAzi;
using namespace ReZididAzi::capi;

extern "C" {

// Takes one snapshot of the logging state and draws both the health flag and the text from it, so
// the two agree. `healthy` may be null; it is set before the text is handed to PutText.
rz_result RZ_CALL rz_log_status_report(char* buffer, size_t size, size_t* needed, int* healthy) {
  static const char kFunction[] = "rz_log_status_report";
  return Guard(kFunction, [&] {
    if (const rz_result code = CheckBuffer(kFunction, "buffer", buffer, size); code != OK) {
      return code;
    }
    const LogStatus status = GetLogStatus();
    if (healthy != nullptr) *healthy = IsLogHealthy(status) ? 1 : 0;
    return PutText(kFunction, FormatLogStatus(status), buffer, size, needed);
  });
}
}
