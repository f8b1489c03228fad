// What log4cxx does with the value of a configuration key: which keys name
// classes, levels, numbers, switches or files, so that each value can be
// checked the way log4cxx reads it.
#ifndef REZIDIDAZI_SRC_LOG_CONFIGURATIONOPTIONS_H
#define REZIDIDAZI_SRC_LOG_CONFIGURATIONOPTIONS_H

#include <string>
#include <string_view>

namespace ReZididAzi::detail {

enum class OptionKind {
  // Text that log4cxx takes as it stands (a pattern, a date pattern).
  Text,
  // rootLogger, logger.NAME, category.NAME: a level, then appender names.
  LoggerList,
  AppenderClass,
  LayoutClass,
  RollingPolicyClass,
  TriggeringPolicyClass,
  // An appender's Threshold.
  Threshold,
  // log4j.threshold, the threshold of every logger.
  RepositoryThreshold,
  // A byte count with an optional KB, MB or GB.
  Size,
  Integer,
  Boolean,
  Encoding,
  // A file appender's File.
  FilePath,
  // A rolling policy's FileNamePattern or ActiveFileName.
  FilePattern,
  // A console appender's Target, which log4cxx trims.
  Target,
};

// Texts compared a character at a time: valgrind takes the vectorised
// wmemcmp's reads past the end of a short key for errors.
bool SameText(std::wstring_view a, std::wstring_view b);
bool BeginsWith(std::wstring_view text, std::wstring_view prefix);

// The text without the blanks and tabs around it.
std::wstring_view TrimBlanks(std::wstring_view text);

// The text as log4cxx trims it: without the spaces around it; a tab stays.
std::wstring_view TrimSpaces(std::wstring_view text);

// The kind of a key's value. Keys are compared as log4cxx compares them:
// the "log4j." prefixes exactly, option names in any case.
OptionKind KindOfKey(std::wstring_view key);

// log4cxx trims the value, or reads it with a converter of its own (whose
// reading is checked separately): blanks around it change nothing.
bool BlanksAreHarmless(OptionKind kind);

// The appender a key is about ("A" of log4j.appender.A and of its options);
// empty for other keys.
std::wstring AppenderOfKey(std::wstring_view key);

// A file appender's reading of a path: a run of backslashes is halved when
// every run is even, as log4cxx undoes the doubling that its own reader
// needs.
std::wstring StripDuplicateBackslashes(const std::wstring& path);

// PatternLayout's reading of a pattern: \n, \r, \t and \f become the
// characters they name, a backslash before any other character goes.
std::wstring ConvertSpecialCharacters(std::wstring_view pattern);

}  // namespace ReZididAzi::detail

#endif
