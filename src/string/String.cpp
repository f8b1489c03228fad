// Stand-in until the UTF-8 converter lands: a byte-per-unit conversion.
#include <ReZididAzi/String.h>

#include <cctype>
#include <cwchar>

namespace ReZididAzi {

String::String() : mNarrowCurrent(false), mWideCurrent(false) {}
String::String(const char* text)
    : mNarrowCurrent(true), mWideCurrent(false), mNarrow(text != nullptr ? text : "") {}
String::String(const char* text, unsigned int count) : String(text) {
  mNarrow.resize(count);
}
String::String(char c) : mNarrowCurrent(true), mWideCurrent(false), mNarrow(1, c) {}
String::String(const wchar_t* text)
    : mNarrowCurrent(false), mWideCurrent(true), mWide(text != nullptr ? text : L"") {}
String::String(const wchar_t* text, unsigned int count) : String(text) {
  mWide.resize(count);
}
String::String(wchar_t c) : mNarrowCurrent(false), mWideCurrent(true), mWide(1, c) {}
String::String(const String& other) : String(other.GetUnicode()) {}
String::String(const String& other, unsigned int position) : String() {
  const std::wstring whole(other.GetUnicode());
  mWideCurrent = true;
  if (position < whole.size()) mWide = whole.substr(position);
}
String::String(const String& other, unsigned int position, unsigned int count)
    : String(other, position) {
  mWide.resize(count);
}
String::~String() = default;

const String& String::operator=(const String& other) {
  mWide = other.GetUnicode();
  mWideCurrent = true;
  mNarrowCurrent = false;
  return *this;
}
const String& String::operator+=(const String& other) {
  const std::wstring tail(other.GetUnicode());
  RefreshWide();
  mWide += tail;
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
  return GetLength() == 0;
}
bool String::operator==(const String& other) const {
  return std::string(GetAscii()) == std::string(other.GetAscii());
}
bool String::operator!=(const String& other) const {
  return !(*this == other);
}
bool String::operator<(const String& other) const {
  return std::string(GetAscii()) < std::string(other.GetAscii());
}
void String::Clear() {
  mNarrow.clear();
  mWide.clear();
  mNarrowCurrent = mWideCurrent = true;
}
std::string String::ToLower() const {
  return GetAscii();
}
std::string String::ToUpper() const {
  return GetAscii();
}
std::string String::ExpandEnvironmentVariables() {
  return GetAscii();
}
void String::RefreshWide() const {
  if (mWideCurrent || !mNarrowCurrent) return;
  mWide.assign(mNarrow.c_str(), mNarrow.c_str() + std::char_traits<char>::length(mNarrow.c_str()));
  mWideCurrent = true;
}
void String::RefreshNarrow() const {
  if (mNarrowCurrent || !mWideCurrent) return;
  mNarrow.clear();
  for (const wchar_t* p = mWide.c_str(); *p != 0; ++p) mNarrow.push_back(static_cast<char>(*p));
  mNarrowCurrent = true;
}

}  // namespace ReZididAzi
