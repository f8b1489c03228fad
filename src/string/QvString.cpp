/*
 * Wraps a heap String that each QvString owns alone, and forwards every operation to it. The
 * constructors always allocate one, so the methods use the pointer without a null test.
 */
#include <ReZididAzi/QvResult.h>
#include <ReZididAzi/String.h>

using ReZididAzi::String;

QvString::QvString() : mString(new String()) {}

QvString::QvString(const char* text) : mString(new String(text)) {}

QvString::QvString(const wchar_t* text) : mString(new String(text)) {}

QvString::QvString(const QvString& other) : mString(new String(*other.mString)) {}

QvString::~QvString() {
  delete mString;
}

const QvString& QvString::operator=(const QvString& other) {
  *mString = *other.mString;
  return *this;
}

const QvString& QvString::operator+=(const QvString& other) {
  *mString += *other.mString;
  return *this;
}

bool QvString::operator==(const QvString& other) const {
  return *mString == *other.mString;
}

bool QvString::operator!=(const QvString& other) const {
  return *mString != *other.mString;
}

// The temporary String turns a null text into an empty one, so null equals an empty QvString.
bool QvString::operator==(const char* text) const {
  return *mString == String(text);
}

bool QvString::operator!=(const char* text) const {
  return *mString != String(text);
}

bool QvString::operator==(const wchar_t* text) const {
  return *mString == String(text);
}

bool QvString::operator!=(const wchar_t* text) const {
  return *mString != String(text);
}

// The pointer leads into the owned String, so it must not be used after the text changes or this
// object is destroyed.
const char* QvString::GetAscii() const {
  return mString->GetAscii();
}

QvString::operator const char*() const {
  return GetAscii();
}

const wchar_t* QvString::GetUnicode() const {
  return mString->GetUnicode();
}

QvString::operator const wchar_t*() const {
  return GetUnicode();
}

unsigned int QvString::GetLength() const {
  return mString->GetLength();
}
