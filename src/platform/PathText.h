// A path as a caller handed it to a file service, in one of the two texts
// the services take: narrow text in the encoding of the platform's narrow
// file calls (bytes on POSIX, the ANSI code page on Windows), or a String
// (on Windows through its wide form; on POSIX through its file-system
// bytes).
#ifndef REZIDIDAZI_SRC_PLATFORM_PATHTEXT_H
#define REZIDIDAZI_SRC_PLATFORM_PATHTEXT_H

#include <ReZididAzi/String.h>

namespace ReZididAzi::platform {

class PathText {
 public:
  // A null text is the empty path.
  explicit PathText(const char* narrow) : mNarrow(narrow != nullptr ? narrow : "") {}
  explicit PathText(const String& text) : mText(&text) {}

  // The narrow text, or null for a String.
  const char* Narrow() const {
    return mNarrow;
  }
  // The String, or null for a narrow text.
  const String* Text() const {
    return mText;
  }

 private:
  const char* mNarrow = nullptr;
  const String* mText = nullptr;
};

}  // namespace ReZididAzi::platform

#endif
