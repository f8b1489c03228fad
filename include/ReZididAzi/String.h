// String: one text held as UTF-8 and as wide characters.
#ifndef REZIDIDAZI_STRING_H
#define REZIDIDAZI_STRING_H

#include <ReZididAzi/Export.h>

#include <string>

namespace ReZididAzi {

namespace detail {
struct StringForms;
}

// Text kept in a narrow (UTF-8) and a wide (wchar_t: UTF-32 on Linux, UTF-16
// on Windows) form. Two flags tell which forms hold the text; the other form
// is converted on demand, once per change, and kept. Ill-formed input becomes
// U+FFFD (once per maximal ill-formed subpart of UTF-8; a surrogate or a value
// above U+10FFFF in wide text).
//
// Lengths count units of the current form, the narrow one preferred. A form
// may hold NUL units inside its length (the counted constructors); copies,
// conversions and comparisons stop at the first NUL.
//
// Not safe for concurrent use, not even by readers only: const members fill
// the cache.
class REZIDIDAZI_API String {
 public:
  // Empty text; UTF-8 text up to its NUL.
  String();
  String(const char* text);  // NOLINT: text converts freely
  // The text up to its NUL, then cut or NUL-filled to `count` bytes.
  String(const char* text, unsigned int count);
  String(char c);               // NOLINT
  String(const wchar_t* text);  // NOLINT
  String(const wchar_t* text, unsigned int count);
  String(wchar_t c);  // NOLINT
  // The other's wide text up to its first NUL.
  String(const String& other);
  // From unit `position` of the other's wide text; a position past its end
  // gives an empty text.
  String(const String& other, unsigned int position);
  String(const String& other, unsigned int position, unsigned int count);
  virtual ~String();

  // Afterwards only the wide form is current.
  const String& operator=(const String& other);
  const String& operator+=(const String& other);

  // The UTF-8 form, converted when the wide form changed last; valid until
  // the text changes.
  const char* GetAscii() const;
  operator const char*() const;
  // The wide form, converted when the UTF-8 form changed last; valid until
  // the text changes.
  const wchar_t* GetUnicode() const;
  operator const wchar_t*() const;
  // Never converts.
  unsigned int GetLength() const;
  bool IsEmpty() const;

  // Byte order of the UTF-8 forms up to the first NUL or difference.
  bool operator==(const String& other) const;
  bool operator!=(const String& other) const;
  bool operator<(const String& other) const;

  // Empties both forms; both are then current.
  void Clear();
  // Byte-wise case mapping of the narrow form as the C locale maps it: only
  // ASCII letters change, bytes 0x80 to 0xFF pass through unchanged,
  // whatever locale the program set.
  std::string ToLower() const;
  std::string ToUpper() const;

  // Replaces the first %NAME% reference of the narrow form by the variable's
  // value. A text without a complete pair, or naming an unset variable, comes
  // back unchanged.
  std::string ExpandEnvironmentVariables();

 private:
  // The library's file services read and set both forms as they stand.
  friend struct detail::StringForms;

  void RefreshWide() const;
  void RefreshNarrow() const;

  mutable bool mNarrowCurrent;
  mutable bool mWideCurrent;
  mutable std::string mNarrow;
  mutable std::wstring mWide;
};

}  // namespace ReZididAzi

#endif
