// How log4cxx's own properties reader (the reader of its
// PropertyConfigurator::configure(file)) reads a configuration file, so that
// the lines this library reads otherwise can be named. Its rules: blanks
// before a key are skipped; a line starting with '#' or '!' is a comment;
// the key ends at the first blank, ':' or '='; a run of them separates it
// from the value; a backslash escapes the next character (\t, \n and \r
// name control characters) and one at a line's end joins the next line,
// whose leading blanks are skipped.
#ifndef REZIDIDAZI_SRC_LOG_PROPERTIESREADING_H
#define REZIDIDAZI_SRC_LOG_PROPERTIESREADING_H

#include <string>
#include <string_view>
#include <vector>

namespace ReZididAzi::detail {

struct PropertiesEntry {
  std::wstring key;
  std::wstring value;
  // The lines, from 1, on which the entry starts and ends.
  unsigned int firstLine = 0;
  unsigned int lastLine = 0;
};

// The entries of a file's text in the order read, a key given twice
// included; lines are counted at line feeds.
std::vector<PropertiesEntry> ReadAsPropertiesFile(std::wstring_view text);

// What that reader makes of the backslashes in one line's value: each takes
// the character after it (\t, \n and \r name control characters); one at the
// end takes nothing.
std::wstring UnescapeAsPropertiesValue(std::wstring_view value);

}  // namespace ReZididAzi::detail

#endif
