#include <ReZididAzi/String.h>

#include <cstring>
#include <cwchar>

#include "string/Utf8.h"

namespace ReZididAzi {
namespace {

// Units before the first NUL among the first `limit`; reads no further.
std::size_t BoundedLength(const char* text, std::size_t limit) {
  if (limit == 0) return 0;
  const void* nul = std::memchr(text, 0, limit);
  return nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : limit;
}

// A plain loop: wmemchr may read all `limit` units, and a counted text may
// be shorter than its count.
std::size_t BoundedLength(const wchar_t* text, std::size_t limit) {
  std::size_t length = 0;
  while (length < limit && text[length] != L'\0') ++length;
  return length;
}

// A form's text: its units up to the first NUL.
std::size_t TextLength(const std::wstring& form) {
  return BoundedLength(form.data(), form.size());
}

// The units of `wide` from `position` up to the next NUL; nothing when the
// position lies beyond the end.
struct WideSpan {
  const wchar_t* data;
  std::size_t size;
};

WideSpan TailFrom(const std::wstring& wide, std::size_t position) {
  if (position >= wide.size()) return {wide.data(), 0};
  const wchar_t* start = wide.data() + position;
  return {start, BoundedLength(start, wide.size() - position)};
}

// Text of `size` units: the span, cut or filled up with NUL units.
void AssignCounted(std::wstring& form, WideSpan span, std::size_t size) {
  form.assign(size, L'\0');
  if (span.size != 0) std::wmemcpy(&form[0], span.data, span.size < size ? span.size : size);
}

int CompareBytes(const String& left, const String& right) {
  // strcmp compares as unsigned char and stops at the first NUL.
  return std::strcmp(left.GetAscii(), right.GetAscii());
}

// The C locale's case mapping, byte by byte: only ASCII letters change.
// Bytes 0x80 to 0xFF pass through unchanged (they are parts of UTF-8
// sequences here); the C runtime would refuse them as negative char values
// on Windows, and a program's own locale must not change the answer.
template <char From, char To>
std::string MapAsciiLetters(const char* text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= From && c <= static_cast<char>(From + 25)) c = static_cast<char>(c - From + To);
  }
  return result;
}

}  // namespace

String::String() : mNarrowCurrent(false), mWideCurrent(false) {}

String::String(const char* text) : mNarrowCurrent(true), mWideCurrent(false) {
  if (text != nullptr) mNarrow = text;
}

String::String(const char* text, unsigned int count)
    : mNarrowCurrent(true), mWideCurrent(false), mNarrow(count, '\0') {
  if (text != nullptr) std::memcpy(&mNarrow[0], text, BoundedLength(text, count));
}

String::String(char c) : mNarrowCurrent(true), mWideCurrent(false), mNarrow(1, c) {}

String::String(const wchar_t* text) : mNarrowCurrent(false), mWideCurrent(true) {
  if (text != nullptr) mWide = text;
}

String::String(const wchar_t* text, unsigned int count)
    : mNarrowCurrent(false), mWideCurrent(true) {
  const std::size_t length = text != nullptr ? BoundedLength(text, count) : 0;
  AssignCounted(mWide, {text, length}, count);
}

String::String(wchar_t c) : mNarrowCurrent(false), mWideCurrent(true), mWide(1, c) {}

String::String(const String& other) : mNarrowCurrent(false), mWideCurrent(true) {
  other.RefreshWide();
  mWide.assign(other.mWide.data(), TextLength(other.mWide));
}

String::String(const String& other, unsigned int position)
    : mNarrowCurrent(false), mWideCurrent(true) {
  other.RefreshWide();
  const WideSpan tail = TailFrom(other.mWide, position);
  mWide.assign(tail.data, tail.size);
}

String::String(const String& other, unsigned int position, unsigned int count)
    : mNarrowCurrent(false), mWideCurrent(true) {
  other.RefreshWide();
  AssignCounted(mWide, TailFrom(other.mWide, position), count);
}

String::~String() = default;

const String& String::operator=(const String& other) {
  other.RefreshWide();
  const std::size_t length = TextLength(other.mWide);
  if (&other == this) {
    mWide.resize(length);
  } else {
    mWide.assign(other.mWide.data(), length);
  }
  mWideCurrent = true;
  mNarrowCurrent = false;
  return *this;
}

const String& String::operator+=(const String& other) {
  RefreshWide();
  other.RefreshWide();
  // Measured before appending, so that s += s appends the text once.
  const std::size_t length = TextLength(other.mWide);
  mWide.append(other.mWide, 0, length);
  mWideCurrent = true;
  mNarrowCurrent = false;
  return *this;
}

const char* String::GetAscii() const {
  RefreshNarrow();
  return mNarrow.c_str();
}

String::operator const char*() const {
  return GetAscii();
}

const wchar_t* String::GetUnicode() const {
  RefreshWide();
  return mWide.c_str();
}

String::operator const wchar_t*() const {
  return GetUnicode();
}

unsigned int String::GetLength() const {
  if (mNarrowCurrent) return static_cast<unsigned int>(mNarrow.size());
  if (mWideCurrent) return static_cast<unsigned int>(mWide.size());
  return 0;
}

bool String::IsEmpty() const {
  if (mNarrowCurrent && !mNarrow.empty()) return false;
  if (!mWideCurrent) return true;
  return mWide.empty();
}

bool String::operator==(const String& other) const {
  return CompareBytes(*this, other) == 0;
}

bool String::operator!=(const String& other) const {
  return !(*this == other);
}

bool String::operator<(const String& other) const {
  return CompareBytes(*this, other) < 0;
}

void String::Clear() {
  mNarrow.clear();
  mWide.clear();
  mNarrowCurrent = true;
  mWideCurrent = true;
}

std::string String::ToLower() const {
  return MapAsciiLetters<'A', 'a'>(GetAscii());
}

std::string String::ToUpper() const {
  return MapAsciiLetters<'a', 'A'>(GetAscii());
}

void String::RefreshWide() const {
  if (mWideCurrent || !mNarrowCurrent) return;
  detail::Utf8ToWide(mNarrow.data(), mNarrow.size(), mWide);
  mWideCurrent = true;
}

void String::RefreshNarrow() const {
  if (mNarrowCurrent || !mWideCurrent) return;
  detail::WideToUtf8(mWide.data(), mWide.size(), mNarrow);
  mNarrowCurrent = true;
}

}  // namespace ReZididAzi
