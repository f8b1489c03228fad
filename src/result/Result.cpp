#include <ReZididAzi/Result.h>

#include <cstdio>
#include <cstring>

#include "result/CodeTable.h"

namespace ReZididAzi {
namespace {

constexpr size_t kDescriptionSize = 1024;

}  // namespace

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

void Result::SetDescription(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatDescription(format, args);
  va_end(args);
}

// The buffer comes first, so that a failed allocation changes nothing.
void Result::Set(unsigned int code, const char* format, ...) {
  DescriptionBuffer();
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

// The arguments may point into this very buffer (a description formatted
// from the Result's own), so the text is formatted apart and then copied in;
// the buffer itself is kept. vsnprintf cuts at 1023 characters and always
// terminates, so longer text never overruns.
void Result::FormatDescription(const char* format, va_list args) {
  char text[kDescriptionSize];
  if (std::vsnprintf(text, sizeof text, format, args) < 0) text[0] = '\0';
  std::memcpy(DescriptionBuffer(), text, std::strlen(text) + 1);
}

void Result::CopyDescriptionFrom(const Result& other) {
  std::memcpy(DescriptionBuffer(), other.mDescription, kDescriptionSize);
}

// Copies the other's text into this buffer, or drops this buffer when the
// other has none. A self-assignment keeps the text.
void Result::AssignDescribed(const Result& other) {
  if (other.mDescription == nullptr) {
    ReleaseDescription();
  } else if (other.mDescription != mDescription) {
    CopyDescriptionFrom(other);
  }
}

void Result::ReleaseDescription() {
  delete[] mDescription;
  mDescription = nullptr;
}

}  // namespace ReZididAzi
