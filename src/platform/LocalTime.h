// The current local time as text: the seam under GetDateTime.
#ifndef REZIDIDAZI_SRC_PLATFORM_LOCALTIME_H
#define REZIDIDAZI_SRC_PLATFORM_LOCALTIME_H

namespace ReZididAzi::platform {

// The length of the text below without its line feed and NUL.
inline constexpr int kDateTextLength = 24;

// Fills `text` with the current local time in the 26-character layout
// "Www Mmm DD hh:mm:ss YYYY\n" and a NUL (English names, day with a leading
// zero); false, with `text` undefined, when the time cannot be read or
// formatted.
bool CurrentDateText(char (&text)[kDateTextLength + 2]);

}  // namespace ReZididAzi::platform

#endif
