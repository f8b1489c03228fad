/*
 * Pairs a result code with an optional description, and relies on Result for what a code means:
 * its name, whether it is a success, a failure or pending, and how two codes combine. SetCode
 * first folds a code into the set listed in IsLegacyCode, then stores it in the form Result
 * reports. The description is a heap QvString owned by the object, null until one is needed, and
 * it changes separately from the code.
 */
#include <ReZididAzi/QvResult.h>
#include <ReZididAzi/Result.h>

using ReZididAzi::Result;

// Out-of-line definitions, so that the constants can be bound to references.
const unsigned int QvResult::Code::OK;
const unsigned int QvResult::Code::ABORTED;
const unsigned int QvResult::Code::BUFFER_TOO_SMALL;
const unsigned int QvResult::Code::CANNOT_OPEN_FILE;
const unsigned int QvResult::Code::FILE_ERROR;
const unsigned int QvResult::Code::NETWORK_ERROR;
const unsigned int QvResult::Code::NO_AVAILABLE_DATA;
const unsigned int QvResult::Code::NOT_CONNECTED;
const unsigned int QvResult::Code::NOT_ENOUGH_MEMORY;
const unsigned int QvResult::Code::NOT_FOUND;
const unsigned int QvResult::Code::NOT_SUPPORTED;
const unsigned int QvResult::Code::ERR_OVERFLOW;
const unsigned int QvResult::Code::STATE_ERROR;
const unsigned int QvResult::Code::TIMEOUT;
const unsigned int QvResult::Code::UNEXPECTED_ERROR;
const unsigned int QvResult::Code::IMAGE_ERROR;
const unsigned int QvResult::Code::MISSING_PACKETS;
const unsigned int QvResult::Code::PENDING;
const unsigned int QvResult::Code::NOT_INITIALIZED;
const unsigned int QvResult::Code::NOT_IMPLEMENTED;
const unsigned int QvResult::Code::NO_MORE_ENTRY;
const unsigned int QvResult::Code::INVALID_DATA_FORMAT;
const unsigned int QvResult::Code::CORRUPTED_DATA;
const unsigned int QvResult::Code::BAD_VERSION;
const unsigned int QvResult::Code::BUSY;
const unsigned int QvResult::Code::REBOOT_NEEDED;
const unsigned int QvResult::Code::REBOOT_AND_RECALL;
const unsigned int QvResult::Code::NO_DRIVER;
const unsigned int QvResult::Code::GENICAM_XML_ERROR;
const unsigned int QvResult::Code::CANT_READ_MANIFEST;
const unsigned int QvResult::Code::TOO_MANY_RESENDS;
const unsigned int QvResult::Code::RESENDS_FAILURE;
const unsigned int QvResult::Code::AUTO_ABORTED;
const unsigned int QvResult::Code::TOO_MANY_CONSECUTIVE_RESENDS;
const unsigned int QvResult::Code::GENERIC_ERROR;
const unsigned int QvResult::Code::INVALID_PARAMETER;
const unsigned int QvResult::Code::CANCEL;

namespace {

// The codes a QvResult can hold. The whole 32-bit value is looked at, so 259
// and values above 0xFFFF are not members.
bool IsLegacyCode(unsigned int code) {
  // A constant added to QvResult::Code needs a case here, otherwise SetCode folds its value into
  // another code. Two constants with the same value can't both be listed, since duplicate case
  // labels do not compile.
  switch (code) {
    case QvResult::Code::OK:
    case QvResult::Code::ABORTED:
    case QvResult::Code::BUFFER_TOO_SMALL:
    case QvResult::Code::CANNOT_OPEN_FILE:
    case QvResult::Code::NETWORK_ERROR:
    case QvResult::Code::NO_AVAILABLE_DATA:
    case QvResult::Code::NOT_CONNECTED:
    case QvResult::Code::NOT_ENOUGH_MEMORY:
    case QvResult::Code::NOT_FOUND:
    case QvResult::Code::STATE_ERROR:
    case QvResult::Code::TIMEOUT:
    case QvResult::Code::IMAGE_ERROR:
    case QvResult::Code::MISSING_PACKETS:
    case QvResult::Code::BAD_VERSION:
    case QvResult::Code::CORRUPTED_DATA:
    case QvResult::Code::INVALID_DATA_FORMAT:
    case QvResult::Code::NO_MORE_ENTRY:
    case QvResult::Code::NOT_IMPLEMENTED:
    case QvResult::Code::NOT_INITIALIZED:
    case QvResult::Code::REBOOT_NEEDED:
    case QvResult::Code::REBOOT_AND_RECALL:
    case QvResult::Code::NO_DRIVER:
    case QvResult::Code::GENICAM_XML_ERROR:
    case QvResult::Code::CANT_READ_MANIFEST:
    case QvResult::Code::TOO_MANY_RESENDS:
    case QvResult::Code::RESENDS_FAILURE:
    case QvResult::Code::AUTO_ABORTED:
    case QvResult::Code::TOO_MANY_CONSECUTIVE_RESENDS:
    case QvResult::Code::GENERIC_ERROR:
    case QvResult::Code::INVALID_PARAMETER:
    case QvResult::Code::CANCEL:
    case QvResult::Code::PENDING:
      return true;
    default:
      return false;
  }
}

// Folds a code into the legacy set. The membership test comes first, so a listed value passes
// unchanged; of the rest, the two Result codes for a bad argument and an unexpected exception
// become INVALID_PARAMETER, and any other value becomes GENERIC_ERROR.
unsigned int ToLegacyCode(unsigned int code) {
  if (IsLegacyCode(code)) return code;
  if (code == ReZididAzi::INVALID_ARGUMENT || code == ReZididAzi::UNEXPECTED_EXCEPTION) {
    return QvResult::Code::INVALID_PARAMETER;
  }
  return QvResult::Code::GENERIC_ERROR;
}

// Passes the code through a temporary Result to get the form that SetCode stores, so that both
// sides of a comparison are in the same form.
unsigned int ReportedCode(unsigned int code) {
  return Result(code).GetCode();
}

}  // namespace

QvResult::QvResult() : mCode(Code::NOT_INITIALIZED), mDescription(nullptr) {}

QvResult::QvResult(unsigned int code) : mCode(Code::NOT_INITIALIZED), mDescription(nullptr) {
  SetCode(code);
}

QvResult::QvResult(unsigned int code, const QvString& description)
    : mCode(Code::NOT_INITIALIZED), mDescription(new QvString(description)) {
  SetCode(code);
}

// Copies deeply, so the two objects never share a description. A source that is not OK always
// yields an allocated description, empty if the source had none; from an OK source the description
// is not copied and the pointer stays null.
QvResult::QvResult(const QvResult& other) : mCode(Code::NOT_INITIALIZED), mDescription(nullptr) {
  const unsigned int code = ReportedCode(other.mCode);
  if (code != Code::OK) {
    mDescription =
        other.mDescription != nullptr ? new QvString(*other.mDescription) : new QvString();
  }
  SetCode(code);
}

QvResult::~QvResult() {
  // Written directly, because SetCode would pass the marker through the folding.
  mCode = ReZididAzi::DELETED_RESULT;
  delete mDescription;
  mDescription = nullptr;
}

QvResult& QvResult::operator=(const QvResult& other) {
  const unsigned int code = ReportedCode(other.mCode);
  // The description first: if it cannot be made, nothing has changed.
  if (code != Code::OK) {
    if (other.mDescription == nullptr) {
      SetDescription(QvString());
    } else {
      // In a self-assignment the QvString is assigned to itself, which String's assignment allows
      // for.
      SetDescription(*other.mDescription);
    }
  }
  // With an OK source only the code changes: a description already held here stays, unlike in the
  // copy constructor, which starts with none.
  SetCode(code);
  return *this;
}

// Result decides which code wins, and SetCode folds the winner back into the legacy set. Neither
// description is read or changed.
const QvResult& QvResult::operator|=(const QvResult& other) {
  Result combined(mCode);
  combined |= Result(other.mCode);
  SetCode(combined.GetCode());
  return *this;
}

bool QvResult::operator==(const QvResult& other) const {
  return mCode == ReportedCode(other.mCode);
}

bool QvResult::operator!=(const QvResult& other) const {
  return !(*this == other);
}

// The argument is not folded by ToLegacyCode. If SetCode turned an unlisted code into
// GENERIC_ERROR, the comparison is between that stored code and the reported form of the raw
// argument.
bool QvResult::operator==(unsigned int code) const {
  return mCode == ReportedCode(code);
}

bool QvResult::operator!=(unsigned int code) const {
  return !(*this == code);
}

// The pointer outlives the temporary Result, since it leads to the code table's name or to a
// string literal and not into the Result itself.
QvResult::operator const char*() const {
  return Result(mCode).GetCodeString();
}

unsigned int QvResult::GetCode() const {
  return mCode;
}

QvString QvResult::GetCodeString() const {
  return QvString(Result(mCode).GetCodeString());
}

// Returns a copy, so the caller's text is unaffected by later changes; a missing description reads
// as an empty string.
QvString QvResult::GetDescription() const {
  return mDescription != nullptr ? QvString(*mDescription) : QvString();
}

bool QvResult::IsOK() const {
  return Result(mCode).IsOK();
}

bool QvResult::IsSuccess() const {
  return Result(mCode).IsSuccess();
}

bool QvResult::IsFailure() const {
  return Result(mCode).IsFailure();
}

bool QvResult::IsPending() const {
  return Result(mCode).IsPending();
}

void QvResult::SetCode(unsigned int code) {
  mCode = ReportedCode(ToLegacyCode(code));
}

// Reuses the existing QvString if there is one. On first use the pointer is set only after the
// allocation succeeds, so a throwing new leaves it null.
void QvResult::SetDescription(const QvString& description) {
  if (mDescription != nullptr) {
    *mDescription = description;
  } else {
    mDescription = new QvString(description);
  }
}
