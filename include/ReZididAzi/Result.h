// Result: the outcome of every fallible operation of the library.
#ifndef REZIDIDAZI_RESULT_H
#define REZIDIDAZI_RESULT_H

#include <ReZididAzi/Export.h>

#include <cstdarg>

namespace ReZididAzi {

// The result codes of the code space that the whole SDK shares. Only the low
// 16 bits of a code carry meaning, except 259, which means Pending (0xFFFF).
enum ResultCode : unsigned int {
  OK = 0x0000,
  ABORTED = 0x0001,
  ARGUMENT_TOO_LONG = 0x0002,
  BAD_ADDRESS = 0x0003,
  BUFFER_TOO_SMALL = 0x0004,
  CANNOT_CREATE_EVENT = 0x0005,
  CANNOT_OPEN_FILE = 0x0006,
  CANNOT_SET_EVENT = 0x0007,
  CONSTRUCTOR_FAILED = 0x0008,
  CORRUPTED_FILE = 0x0009,
  D3D_ERROR = 0x000A,
  DD_ERROR = 0x000B,
  DEVICE_ERROR = 0x000C,
  DEVICE_RESET = 0x000D,
  DRIVER_ERROR = 0x000E,
  EMPTY_SEQUENCE = 0x000F,
  FILE_ERROR = 0x0010,
  INTERNAL_ERROR = 0x0011,
  INVALID_ARGUMENT = 0x0012,
  NETWORK_ERROR = 0x0013,
  NO_AVAILABLE_DATA = 0x0014,
  NO_MORE_ITEM = 0x0015,
  NO_SELECTED_ITEM = 0x0016,
  NOT_CONNECTED = 0x0017,
  NOT_ENOUGH_MEMORY = 0x0018,
  NOT_FOUND = 0x0019,
  NOT_SUPPORTED = 0x001A,
  ERR_OVERFLOW = 0x001B,
  STATE_ERROR = 0x001C,
  THREAD_ERROR = 0x001D,
  TIMEOUT = 0x001E,
  ERR_UNDERFLOW = 0x001F,
  UNEXPECTED_ERROR = 0x0020,
  UNEXPECTED_EXCEPTION = 0x0021,
  UNKNOWN_ERROR = 0x0022,
  UNSUPPORTED_CONVERSION = 0x0023,
  OPERATION_PENDING = 0x0024,
  IMAGE_ERROR = 0x0025,
  CORRUPTED_IMAGE = 0x0026,
  MISSING_PACKETS = 0x0027,
  RESYNC = 0x0028,
  ADAPTER_ALREADY_CONNECTED = 0x0100,
  BAD_INSTALLATION = 0x0200,
  BAD_VERSION = 0x0201,
  BUSY = 0x0202,
  COM_ERROR = 0x0300,
  CONFIG_MANAGER_ERROR = 0x0301,
  CONNECTOR_IS_NOT_PRESENT = 0x0302,
  CORRUPTED_DATA = 0x0303,
  CORRUPTED_NETWORK_CONFIG = 0x0304,
  CORRUPTED_PARAMETER = 0x0305,
  DELETED_RESULT = 0x0400,
  DLL_ERROR = 0x0401,
  DRIVER_KEY_DOES_NOT_EXIST = 0x0402,
  INSTALLATION_ERROR = 0x0500,
  INVALID_DATA_FORMAT = 0x0501,
  INVALID_DEVICE_ANSWER = 0x0502,
  INVALID_IO_CTL_CODE = 0x0503,
  IP_HELPER_ERROR = 0x0504,
  NETWORK_CONFIG_ERROR = 0x0600,
  NETWORK_LINK_DOWN = 0x0601,
  NO_MORE_ENTRY = 0x0603,
  NOT_IMPLEMENTED = 0x0604,
  NOT_INITIALIZED = 0x0605,
  PARAMETER_KEY_DOES_NOT_EXIST = 0x0700,
  REBOOT_NEEDED = 0x0800,
  REGISTRY_ACCESS_ERROR = 0x0801,
  REBOOT_AND_RECALL = 0x0802,
  SERVICE_CONTROL_ERROR = 0x0900,
  SETUP_API_ERROR = 0x0901,
  STREAM_RESET = 0x0902,
  NO_DRIVER = 0x0903,
  GENICAM_XML_ERROR = 0x0904,
  CANT_READ_MANIFEST = 0x0905,
  TODO = 0x0A00,
  TOO_MANY_RESENDS = 0x0B00,
  RESENDS_FAILURE = 0x0B01,
  AUTO_ABORTED = 0x0B02,
  TOO_MANY_CONSECUTIVE_RESENDS = 0x0B03,
  GENERIC_ERROR = 0x4000,
  INVALID_PARAMETER = 0x4001,
  CANCEL = 0x4002,
  PENDING = 0xFFFF,
};

// A result code, an operating-system code and an optional description.
//
// The stored code is kept as given; the reported code (GetCode) is 0 for 0,
// 0xFFFF for 259, and the low 16 bits otherwise. Copies and assignments store
// the reported code of their source. A Result without description is two
// integers and a null pointer: building, copying and testing it allocate
// nothing. A description lives in a 1024-byte buffer owned by this object and
// holds at most 1023 characters; longer text is cut.
class REZIDIDAZI_API Result {
 public:
  // The members without description are declared inline here and defined
  // below, so that they stay out of the export list in every build type.

  // NOT_INITIALIZED, so an operation that forgets its outcome reports failure.
  inline Result();
  // A code, with an operating-system code, and a printf-style description.
  inline Result(unsigned int code);  // NOLINT: results are built from codes freely
  inline Result(unsigned int code, unsigned int osCode);
  Result(unsigned int code, const char* format, ...) REZIDIDAZI_PRINTF(3, 4);
  Result(unsigned int code, unsigned int osCode, const char* format, ...) REZIDIDAZI_PRINTF(4, 5);
  // Stores the source's reported code, its OS code and a copy of its
  // description.
  inline Result(const Result& other);
  // Releases the description and stores DELETED_RESULT. An optimising
  // compiler drops that store (nothing may read a destroyed object), so it
  // is no way to recognise a dangling reference.
  inline ~Result();

  // Copies the description (or drops this one when the source has none), then
  // stores the source's reported code and its OS code.
  inline Result& operator=(const Result& other);
  // Takes the other result unless this one is a failure and the other a
  // success: a failure is never overwritten by a success.
  inline const Result& operator|=(const Result& other);

  // The reported code: 0 for 0, 0xFFFF for 259, the low 16 bits otherwise.
  inline unsigned int GetCode() const;
  // The operating-system code, 0 when none was given.
  inline unsigned int GetOSCode() const;
  // The description, or null when there is none.
  inline const char* GetDescription() const;
  // The code's table name, or "Unknown result code". Never null, static text.
  const char* GetCodeString() const;
  // The table name of `code`, as GetCodeString() reports it.
  static const char* GetCodeString(unsigned int code);
  // The code's name, not the description.
  operator const char*() const;

  // The reported code is OK.
  inline bool IsOK() const;
  // Not a failure: OK or PENDING.
  inline bool IsSuccess() const;
  // Neither OK nor PENDING.
  inline bool IsFailure() const;
  // The reported code is PENDING (0xFFFF, also for a stored 259).
  inline bool IsPending() const;
  // The same four tests of a code, read as a Result reads it.
  static inline bool IsOK(unsigned int code);
  static inline bool IsSuccess(unsigned int code);
  static inline bool IsFailure(unsigned int code);
  static inline bool IsPending(unsigned int code);

  // This object's stored code against the other's reported code.
  inline bool operator==(const Result& other) const;
  inline bool operator!=(const Result& other) const;
  // The low 16 bits of the stored code against the value; 259 is not mapped.
  inline bool operator==(unsigned int code) const;
  inline bool operator!=(unsigned int code) const;

  // Stores the code as given; the description and the OS code stay.
  inline void SetCode(unsigned int code);
  // Stores the operating-system code.
  inline void SetOSCode(unsigned int osCode);
  // Formats the description (at most 1023 characters); the codes stay.
  void SetDescription(const char* format, ...) REZIDIDAZI_PRINTF(2, 3);
  // SetCode and SetDescription in one call.
  void Set(unsigned int code, const char* format, ...) REZIDIDAZI_PRINTF(3, 4);

 private:
  static unsigned int Reported(unsigned int stored) {
    return stored == 259u ? 0xFFFFu : (stored & 0xFFFFu);
  }
  char* DescriptionBuffer();
  void FormatDescription(const char* format, va_list args) REZIDIDAZI_PRINTF(2, 0);
  void CopyDescriptionFrom(const Result& other);
  void AssignDescribed(const Result& other);
  void ReleaseDescription();

  unsigned int mCode;
  unsigned int mOSCode;
  char* mDescription;
};

// The paths without description are inline, so that a plain Result costs
// what two integers and a pointer cost.

inline Result::Result() : mCode(NOT_INITIALIZED), mOSCode(0), mDescription(nullptr) {}

inline Result::Result(unsigned int code) : mCode(code), mOSCode(0), mDescription(nullptr) {}

inline Result::Result(unsigned int code, unsigned int osCode)
    : mCode(code), mOSCode(osCode), mDescription(nullptr) {}

inline Result::Result(const Result& other)
    : mCode(other.GetCode()), mOSCode(other.mOSCode), mDescription(nullptr) {
  if (other.mDescription != nullptr) CopyDescriptionFrom(other);
}

inline Result::~Result() {
  if (mDescription != nullptr) ReleaseDescription();
  mCode = DELETED_RESULT;
}

inline Result& Result::operator=(const Result& other) {
  if (mDescription != nullptr || other.mDescription != nullptr) AssignDescribed(other);
  mCode = other.GetCode();
  mOSCode = other.mOSCode;
  return *this;
}

inline const Result& Result::operator|=(const Result& other) {
  if (IsSuccess() || !other.IsSuccess()) *this = other;
  return *this;
}

inline unsigned int Result::GetCode() const {
  return Reported(mCode);
}

inline unsigned int Result::GetOSCode() const {
  return mOSCode;
}

inline const char* Result::GetDescription() const {
  return mDescription;
}

inline bool Result::IsOK() const {
  return GetCode() == OK;
}

inline bool Result::IsPending() const {
  return GetCode() == PENDING;
}

inline bool Result::IsFailure() const {
  return !IsOK() && !IsPending();
}

inline bool Result::IsSuccess() const {
  return !IsFailure();
}

inline bool Result::IsOK(unsigned int code) {
  return Result(code).IsOK();
}

inline bool Result::IsSuccess(unsigned int code) {
  return Result(code).IsSuccess();
}

inline bool Result::IsFailure(unsigned int code) {
  return Result(code).IsFailure();
}

inline bool Result::IsPending(unsigned int code) {
  return Result(code).IsPending();
}

inline bool Result::operator==(const Result& other) const {
  return mCode == other.GetCode();
}

inline bool Result::operator!=(const Result& other) const {
  return !(*this == other);
}

inline bool Result::operator==(unsigned int code) const {
  return (mCode & 0xFFFFu) == code;
}

inline bool Result::operator!=(unsigned int code) const {
  return !(*this == code);
}

inline void Result::SetCode(unsigned int code) {
  mCode = code;
}

inline void Result::SetOSCode(unsigned int osCode) {
  mOSCode = osCode;
}

}  // namespace ReZididAzi

#endif
