// Result codes for C: names, classes, and the calling thread's last result.
#include <ReZididAzi/c/Result.h>

#include <cstdio>
#include <cstring>

#include "c/Boundary.h"

// The C codes are the C++ codes.
namespace {
// Keeps the calling thread's last result and ties the C codes to the C++ ones. Record and Mistake
// fill one thread-local record and return its code, so an entry point can end by returning either
// of them; the rz_last_result calls read that record back. Codes cross the boundary unchanged,
// which holds only while the asserts below do. Same takes both sides as unsigned int, so that
// values of two different enumerations compare as plain numbers.
constexpr bool Same(unsigned int c, unsigned int cpp) {
  return c == cpp;
}
}  // namespace
// One line for each code, so that a failed build names the code that differs. A code added to both
// enumerations needs its own line here, or a mismatch would compile unnoticed.
static_assert(Same(RZ_OK, ReZididAzi::OK));
static_assert(Same(RZ_ABORTED, ReZididAzi::ABORTED));
static_assert(Same(RZ_ARGUMENT_TOO_LONG, ReZididAzi::ARGUMENT_TOO_LONG));
static_assert(Same(RZ_BAD_ADDRESS, ReZididAzi::BAD_ADDRESS));
static_assert(Same(RZ_BUFFER_TOO_SMALL, ReZididAzi::BUFFER_TOO_SMALL));
static_assert(Same(RZ_CANNOT_CREATE_EVENT, ReZididAzi::CANNOT_CREATE_EVENT));
static_assert(Same(RZ_CANNOT_OPEN_FILE, ReZididAzi::CANNOT_OPEN_FILE));
static_assert(Same(RZ_CANNOT_SET_EVENT, ReZididAzi::CANNOT_SET_EVENT));
static_assert(Same(RZ_CONSTRUCTOR_FAILED, ReZididAzi::CONSTRUCTOR_FAILED));
static_assert(Same(RZ_CORRUPTED_FILE, ReZididAzi::CORRUPTED_FILE));
static_assert(Same(RZ_D3D_ERROR, ReZididAzi::D3D_ERROR));
static_assert(Same(RZ_DD_ERROR, ReZididAzi::DD_ERROR));
static_assert(Same(RZ_DEVICE_ERROR, ReZididAzi::DEVICE_ERROR));
static_assert(Same(RZ_DEVICE_RESET, ReZididAzi::DEVICE_RESET));
static_assert(Same(RZ_DRIVER_ERROR, ReZididAzi::DRIVER_ERROR));
static_assert(Same(RZ_EMPTY_SEQUENCE, ReZididAzi::EMPTY_SEQUENCE));
static_assert(Same(RZ_FILE_ERROR, ReZididAzi::FILE_ERROR));
static_assert(Same(RZ_INTERNAL_ERROR, ReZididAzi::INTERNAL_ERROR));
static_assert(Same(RZ_INVALID_ARGUMENT, ReZididAzi::INVALID_ARGUMENT));
static_assert(Same(RZ_NETWORK_ERROR, ReZididAzi::NETWORK_ERROR));
static_assert(Same(RZ_NO_AVAILABLE_DATA, ReZididAzi::NO_AVAILABLE_DATA));
static_assert(Same(RZ_NO_MORE_ITEM, ReZididAzi::NO_MORE_ITEM));
static_assert(Same(RZ_NO_SELECTED_ITEM, ReZididAzi::NO_SELECTED_ITEM));
static_assert(Same(RZ_NOT_CONNECTED, ReZididAzi::NOT_CONNECTED));
static_assert(Same(RZ_NOT_ENOUGH_MEMORY, ReZididAzi::NOT_ENOUGH_MEMORY));
static_assert(Same(RZ_NOT_FOUND, ReZididAzi::NOT_FOUND));
static_assert(Same(RZ_NOT_SUPPORTED, ReZididAzi::NOT_SUPPORTED));
// The bare names OVERFLOW and UNDERFLOW are macros in some platforms' math.h, and an enumerator of
// that name would clash with them; both sides carry the ERR_ prefix.
static_assert(Same(RZ_ERR_OVERFLOW, ReZididAzi::ERR_OVERFLOW));
static_assert(Same(RZ_STATE_ERROR, ReZididAzi::STATE_ERROR));
static_assert(Same(RZ_THREAD_ERROR, ReZididAzi::THREAD_ERROR));
static_assert(Same(RZ_TIMEOUT, ReZididAzi::TIMEOUT));
static_assert(Same(RZ_ERR_UNDERFLOW, ReZididAzi::ERR_UNDERFLOW));
static_assert(Same(RZ_UNEXPECTED_ERROR, ReZididAzi::UNEXPECTED_ERROR));
static_assert(Same(RZ_UNEXPECTED_EXCEPTION, ReZididAzi::UNEXPECTED_EXCEPTION));
static_assert(Same(RZ_UNKNOWN_ERROR, ReZididAzi::UNKNOWN_ERROR));
static_assert(Same(RZ_UNSUPPORTED_CONVERSION, ReZididAzi::UNSUPPORTED_CONVERSION));
static_assert(Same(RZ_OPERATION_PENDING, ReZididAzi::OPERATION_PENDING));
static_assert(Same(RZ_IMAGE_ERROR, ReZididAzi::IMAGE_ERROR));
static_assert(Same(RZ_CORRUPTED_IMAGE, ReZididAzi::CORRUPTED_IMAGE));
static_assert(Same(RZ_MISSING_PACKETS, ReZididAzi::MISSING_PACKETS));
static_assert(Same(RZ_RESYNC, ReZididAzi::RESYNC));
static_assert(Same(RZ_ADAPTER_ALREADY_CONNECTED, ReZididAzi::ADAPTER_ALREADY_CONNECTED));
static_assert(Same(RZ_BAD_INSTALLATION, ReZididAzi::BAD_INSTALLATION));
static_assert(Same(RZ_BAD_VERSION, ReZididAzi::BAD_VERSION));
static_assert(Same(RZ_BUSY, ReZididAzi::BUSY));
static_assert(Same(RZ_COM_ERROR, ReZididAzi::COM_ERROR));
static_assert(Same(RZ_CONFIG_MANAGER_ERROR, ReZididAzi::CONFIG_MANAGER_ERROR));
static_assert(Same(RZ_CONNECTOR_IS_NOT_PRESENT, ReZididAzi::CONNECTOR_IS_NOT_PRESENT));
static_assert(Same(RZ_CORRUPTED_DATA, ReZididAzi::CORRUPTED_DATA));
static_assert(Same(RZ_CORRUPTED_NETWORK_CONFIG, ReZididAzi::CORRUPTED_NETWORK_CONFIG));
static_assert(Same(RZ_CORRUPTED_PARAMETER, ReZididAzi::CORRUPTED_PARAMETER));
static_assert(Same(RZ_DELETED_RESULT, ReZididAzi::DELETED_RESULT));
static_assert(Same(RZ_DLL_ERROR, ReZididAzi::DLL_ERROR));
static_assert(Same(RZ_DRIVER_KEY_DOES_NOT_EXIST, ReZididAzi::DRIVER_KEY_DOES_NOT_EXIST));
static_assert(Same(RZ_INSTALLATION_ERROR, ReZididAzi::INSTALLATION_ERROR));
static_assert(Same(RZ_INVALID_DATA_FORMAT, ReZididAzi::INVALID_DATA_FORMAT));
static_assert(Same(RZ_INVALID_DEVICE_ANSWER, ReZididAzi::INVALID_DEVICE_ANSWER));
static_assert(Same(RZ_INVALID_IO_CTL_CODE, ReZididAzi::INVALID_IO_CTL_CODE));
static_assert(Same(RZ_IP_HELPER_ERROR, ReZididAzi::IP_HELPER_ERROR));
static_assert(Same(RZ_NETWORK_CONFIG_ERROR, ReZididAzi::NETWORK_CONFIG_ERROR));
static_assert(Same(RZ_NETWORK_LINK_DOWN, ReZididAzi::NETWORK_LINK_DOWN));
static_assert(Same(RZ_NO_MORE_ENTRY, ReZididAzi::NO_MORE_ENTRY));
static_assert(Same(RZ_NOT_IMPLEMENTED, ReZididAzi::NOT_IMPLEMENTED));
static_assert(Same(RZ_NOT_INITIALIZED, ReZididAzi::NOT_INITIALIZED));
static_assert(Same(RZ_PARAMETER_KEY_DOES_NOT_EXIST, ReZididAzi::PARAMETER_KEY_DOES_NOT_EXIST));
static_assert(Same(RZ_REBOOT_NEEDED, ReZididAzi::REBOOT_NEEDED));
static_assert(Same(RZ_REGISTRY_ACCESS_ERROR, ReZididAzi::REGISTRY_ACCESS_ERROR));
static_assert(Same(RZ_REBOOT_AND_RECALL, ReZididAzi::REBOOT_AND_RECALL));
static_assert(Same(RZ_SERVICE_CONTROL_ERROR, ReZididAzi::SERVICE_CONTROL_ERROR));
static_assert(Same(RZ_SETUP_API_ERROR, ReZididAzi::SETUP_API_ERROR));
static_assert(Same(RZ_STREAM_RESET, ReZididAzi::STREAM_RESET));
static_assert(Same(RZ_NO_DRIVER, ReZididAzi::NO_DRIVER));
static_assert(Same(RZ_GENICAM_XML_ERROR, ReZididAzi::GENICAM_XML_ERROR));
static_assert(Same(RZ_CANT_READ_MANIFEST, ReZididAzi::CANT_READ_MANIFEST));
static_assert(Same(RZ_TODO, ReZididAzi::TODO));
static_assert(Same(RZ_TOO_MANY_RESENDS, ReZididAzi::TOO_MANY_RESENDS));
static_assert(Same(RZ_RESENDS_FAILURE, ReZididAzi::RESENDS_FAILURE));
static_assert(Same(RZ_AUTO_ABORTED, ReZididAzi::AUTO_ABORTED));
static_assert(Same(RZ_TOO_MANY_CONSECUTIVE_RESENDS, ReZididAzi::TOO_MANY_CONSECUTIVE_RESENDS));
static_assert(Same(RZ_GENERIC_ERROR, ReZididAzi::GENERIC_ERROR));
static_assert(Same(RZ_INVALID_PARAMETER, ReZididAzi::INVALID_PARAMETER));
static_assert(Same(RZ_CANCEL, ReZididAzi::CANCEL));
static_assert(Same(RZ_PENDING, ReZididAzi::PENDING));

namespace ReZididAzi::capi {
namespace {

// The last result of a thread: trivial, so that it needs no clean-up at the
// thread's end, and as large as any description.
struct LastResult {
  unsigned int code;
  // The operating system's code that came with the result; 0 after Mistake, whose errors are the
  // library's own.
  unsigned int osCode;
  // Holds up to 1023 bytes and the closing zero; longer text is cut by snprintf.
  char description[1024];
};

// Thread-local storage starts zeroed, so a thread that has recorded nothing reads code 0 (OK), OS
// code 0 and an empty description. Each thread sees only its own results.
thread_local LastResult tLast;

}  // namespace

// Copies everything it needs, so the Result may be a temporary, as in Record(Result(OK)).
// Recording OK matters as well: it replaces the error that an earlier call on this thread left
// behind.
rz_result Record(const Result& result) {
  tLast.code = result.GetCode();
  tLast.osCode = result.GetOSCode();
  const char* const description = result.GetDescription();
  if (description == nullptr) {
    // Without this the text of an earlier result would stay beside the new code.
    tLast.description[0] = '\0';
  } else {
    // The description is an argument and not the format, so percent signs in it are copied as they
    // are.
    std::snprintf(tLast.description, sizeof tLast.description, "%s", description);
  }
  return tLast.code;
}

// Written straight into the thread's record: reporting that the library
// could not allocate must not allocate.
rz_result Mistake(unsigned int code, const char* function, const char* what) {
  // Goes through Result, so the stored code is what GetCode answers, just as in Record.
  tLast.code = Result(code).GetCode();
  // Keeps the OS code of an earlier failure from being read as part of this one.
  tLast.osCode = 0;
  // Puts the C function's name in front, giving for instance "rz_md5_update: no digest is
  // started".
  std::snprintf(tLast.description, sizeof tLast.description, "%s: %s", function, what);
  return tLast.code;
}

}  // namespace ReZididAzi::capi

using namespace ReZididAzi;

extern "C" {

// Looks only at the code it is given and not at the thread's last result; the four tests below do
// the same.
const char* RZ_CALL rz_result_name(rz_result code) {
  return Result::GetCodeString(code);
}

int RZ_CALL rz_result_is_ok(rz_result code) {
  return Result::IsOK(code);
}

int RZ_CALL rz_result_is_success(rz_result code) {
  return Result::IsSuccess(code);
}

int RZ_CALL rz_result_is_failure(rz_result code) {
  return Result::IsFailure(code);
}

int RZ_CALL rz_result_is_pending(rz_result code) {
  return Result::IsPending(code);
}

// Reading leaves the record in place, so it can be asked again and followed by the OS code and the
// description. Call it on the thread that made the failing call.
rz_result RZ_CALL rz_last_result(void) {
  return capi::tLast.code;
}

unsigned int RZ_CALL rz_last_result_os_code(void) {
  return capi::tLast.osCode;
}

rz_result RZ_CALL rz_last_result_description(char* buffer, size_t size, size_t* needed) {
  // Reading the last result must not replace it.
  const capi::LastResult kept = capi::tLast;
  // The text comes from the copy, because PutText may record its own outcome in tLast and would
  // then overwrite what it is copying.
  const rz_result code = capi::PutText("rz_last_result_description", kept.description,
                                       std::strlen(kept.description), buffer, size, needed);
  // Puts the whole record back, so a failure of this call, such as a bad buffer, shows only in its
  // return value.
  capi::tLast = kept;
  return code;
}
}
