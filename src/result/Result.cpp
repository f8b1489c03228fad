#include <ReZididAzi/Result.h>

#include <cstdio>
#include <cstring>

#include "result/CodeTable.h"

namespace ReZididAzi {
namespace {

constexpr unsigned int kStoredPending = 259;
constexpr size_t kDescriptionSize = 1024;

unsigned int ReportedCode(unsigned int stored) {
  if (stored == kStoredPending) return PENDING;
  return stored & 0xFFFFu;
}

}  // namespace

Result::Result() : mCode(NOT_INITIALIZED), mOSCode(0), mDescription(nullptr) {}

Result::Result(unsigned int code) : mCode(code), mOSCode(0), mDescription(nullptr) {}

Result::Result(unsigned int code, unsigned int osCode)
    : mCode(code), mOSCode(osCode), mDescription(nullptr) {}

Result::Result(unsigned int code, const char* format, ...)
    : mCode(code), mOSCode(0), mDescription(nullptr) {
  va_list args;
  va_start(args, format);
  FormatDescription(format, args);
  va_end(args);
}

Result::Result(unsigned int code, unsigned int osCode, const char* format, ...)
    : mCode(code), mOSCode(osCode), mDescription(nullptr) {
  va_list args;
  va_start(args, format);
  FormatDescription(format, args);
  va_end(args);
}

Result::Result(const Result& other)
    : mCode(other.GetCode()), mOSCode(other.mOSCode), mDescription(nullptr) {
  if (other.mDescription != nullptr) {
    std::memcpy(DescriptionBuffer(), other.mDescription, kDescriptionSize);
  }
}

Result::~Result() {
  delete[] mDescription;
  mDescription = nullptr;
  mCode = DELETED_RESULT;
}

Result& Result::operator=(const Result& other) {
  if (other.mDescription == nullptr) {
    delete[] mDescription;
    mDescription = nullptr;
  } else if (other.mDescription != mDescription) {
    std::memcpy(DescriptionBuffer(), other.mDescription, kDescriptionSize);
  }
  mCode = other.GetCode();
  mOSCode = other.mOSCode;
  return *this;
}

const Result& Result::operator|=(const Result& other) {
  if (IsSuccess() || !other.IsSuccess()) *this = other;
  return *this;
}

unsigned int Result::GetCode() const {
  return ReportedCode(mCode);
}

unsigned int Result::GetOSCode() const {
  return mOSCode;
}

const char* Result::GetDescription() const {
  return mDescription;
}

const char* Result::GetCodeString() const {
  const char* name = detail::FindCodeName(GetCode());
  return name != nullptr ? name : "Unknown result code";
}

const char* Result::GetCodeString(unsigned int code) {
  return Result(code).GetCodeString();
}

Result::operator const char*() const {
  return GetCodeString();
}

bool Result::IsOK() const {
  return GetCode() == OK;
}

bool Result::IsPending() const {
  return GetCode() == PENDING;
}

bool Result::IsSuccess() const {
  return !IsFailure();
}

bool Result::IsFailure() const {
  return !IsOK() && !IsPending();
}

bool Result::IsOK(unsigned int code) {
  return Result(code).IsOK();
}

bool Result::IsSuccess(unsigned int code) {
  return Result(code).IsSuccess();
}

bool Result::IsFailure(unsigned int code) {
  return Result(code).IsFailure();
}

bool Result::IsPending(unsigned int code) {
  return Result(code).IsPending();
}

bool Result::operator==(const Result& other) const {
  return mCode == other.GetCode();
}

bool Result::operator!=(const Result& other) const {
  return !(*this == other);
}

bool Result::operator==(unsigned int code) const {
  return (mCode & 0xFFFFu) == code;
}

bool Result::operator!=(unsigned int code) const {
  return !(*this == code);
}

void Result::SetCode(unsigned int code) {
  mCode = code;
}

void Result::SetOSCode(unsigned int osCode) {
  mOSCode = osCode;
}

void Result::SetDescription(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatDescription(format, args);
  va_end(args);
}

void Result::Set(unsigned int code, const char* format, ...) {
  SetCode(code);
  va_list args;
  va_start(args, format);
  FormatDescription(format, args);
  va_end(args);
}

// The buffer is allocated whole and zero-filled once; later text reuses it.
char* Result::DescriptionBuffer() {
  if (mDescription == nullptr) mDescription = new char[kDescriptionSize]();
  return mDescription;
}

// vsnprintf cuts at 1023 characters and always terminates, so longer text
// never overruns the buffer.
void Result::FormatDescription(const char* format, va_list args) {
  char* buffer = DescriptionBuffer();
  if (std::vsnprintf(buffer, kDescriptionSize, format, args) < 0) buffer[0] = '\0';
}

}  // namespace ReZididAzi
