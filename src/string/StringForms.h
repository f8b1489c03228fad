// Direct access to the two forms of a String, for the text of file-system
// names, whose narrow form need not be the UTF-8 of the wide one.
#ifndef REZIDIDAZI_SRC_STRING_STRINGFORMS_H
#define REZIDIDAZI_SRC_STRING_STRINGFORMS_H

#include <ReZididAzi/String.h>

#include <string>
#include <utility>

namespace ReZididAzi::detail {

struct StringForms {
  static bool NarrowCurrent(const String& text) {
    return text.mNarrowCurrent;
  }
  static bool WideCurrent(const String& text) {
    return text.mWideCurrent;
  }
  // Meaningful only while the form is current.
  static const std::string& Narrow(const String& text) {
    return text.mNarrow;
  }
  static const std::wstring& Wide(const String& text) {
    return text.mWide;
  }

  // Both forms current, each as given: no conversion ever replaces either.
  static void SetBoth(String& text, std::string narrow, std::wstring wide) {
    text.mNarrow = std::move(narrow);
    text.mWide = std::move(wide);
    text.mNarrowCurrent = true;
    text.mWideCurrent = true;
  }

  // `to` becomes `from` with the same current forms, where assignment would
  // keep only the wide one.
  static void Copy(String& to, const String& from) {
    if (&to == &from) return;
    to.mNarrow = from.mNarrow;
    to.mWide = from.mWide;
    to.mNarrowCurrent = from.mNarrowCurrent;
    to.mWideCurrent = from.mWideCurrent;
  }
};

}  // namespace ReZididAzi::detail

#endif
