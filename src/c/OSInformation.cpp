// The operating-system queries for C.
#include <ReZididAzi/OSInformation.h>
#include <ReZididAzi/c/OSInformation.h>

#include "c/Boundary.h"

using namespace ReZididAzi;
using namespace ReZididAzi::capi;

namespace {

// Any int arrives: the C++ queries read every value but the real one as
// perceived.
OSInformation::VersionTypeEnum VersionType(int type) {
  return static_cast<OSInformation::VersionTypeEnum>(type);
}

// A yes or no; the queries that log may meet an allocation failure, which
// reads as no.
template <typename Query>
int Answer(Query&& query) {
  // Turns whatever the query returns into exactly 1 or 0, so C callers may compare with either.
  return GuardValue(0, [&] { return query() ? 1 : 0; });
}

}  // namespace

extern "C" {

unsigned int RZ_CALL rz_os_cpu_count(void) {
  return OSInformation::GetNumberOfCPU();
}

unsigned int RZ_CALL rz_os_page_size(void) {
  return OSInformation::GetPageSize();
}

// `type` picks which version is named, the real or the perceived one. The buffer is checked before
// the query runs, so a bad buffer costs no query.
rz_result RZ_CALL rz_os_version_name(int type, char* buffer, size_t size, size_t* needed) {
  static const char kFunction[] = "rz_os_version_name";
  return Guard(kFunction, [&] {
    if (const rz_result code = CheckBuffer(kFunction, "buffer", buffer, size); code != OK) {
      return code;
    }
    return PutText(kFunction, OSInformation::GetWindowsVersion(VersionType(type)), buffer, size,
                   needed);
  });
}

// Takes no type: the overload without an argument decides which version the text describes.
rz_result RZ_CALL rz_os_version(char* buffer, size_t size, size_t* needed) {
  static const char kFunction[] = "rz_os_version";
  return Guard(kFunction, [&] {
    if (const rz_result code = CheckBuffer(kFunction, "buffer", buffer, size); code != OK) {
      return code;
    }
    return PutText(kFunction, OSInformation::GetWindowsVersion(), buffer, size, needed);
  });
}

int RZ_CALL rz_os_is_xp_sp2_or_greater(void) {
  return Answer([&] { return OSInformation::IsXPSP2OrGreater(); });
}

int RZ_CALL rz_os_is_vista_or_greater(void) {
  return Answer([&] { return OSInformation::IsVistaOrGreater(); });
}

int RZ_CALL rz_os_is_7_or_greater(void) {
  return Answer([&] { return OSInformation::Is7OrGreater(); });
}

int RZ_CALL rz_os_is_8_or_greater(void) {
  return Answer([&] { return OSInformation::Is8OrGreater(); });
}

// From Windows 8.1 on, the system's version calls may tell a program without a matching manifest
// that it runs on an older Windows. The real and the perceived version can then differ, so this
// query and the one for 10 take a type, while those for older systems do not.
int RZ_CALL rz_os_is_8_point_1_or_greater(int type) {
  return Answer([&] { return OSInformation::Is8Point1OrGreater(VersionType(type)); });
}

int RZ_CALL rz_os_is_10_or_greater(int type) {
  return Answer([&] { return OSInformation::Is10OrGreater(VersionType(type)); });
}

int RZ_CALL rz_os_is_wow64(void) {
  return Answer([&] { return OSInformation::IsRunninWOW64(); });
}

int RZ_CALL rz_os_policies_allow_driver_installation(void) {
  return Answer([] { return OSInformation::IsPoliciesAllowDriverInstallation(); });
}

long long RZ_CALL rz_process_current_id(void) {
  return Process::GetCurrentProcessID();
}

// 0 covers both a process that is not running and a query that could not be carried out.
int RZ_CALL rz_process_is_running(long long pid) {
  return Answer([&] { return Process::IsProcessRunning(pid); });
}
}
