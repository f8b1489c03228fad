// Reading a log configuration file: its pieces and the key/value pair of each.
#ifndef REZIDIDAZI_SRC_LOG_CONFIGURATIONREADER_H
#define REZIDIDAZI_SRC_LOG_CONFIGURATIONREADER_H

#include <ReZididAzi/LogStatus.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "log/PropertySet.h"

namespace ReZididAzi::detail {

// The most characters that one line read gives: a longer line is read, and
// parsed, as several pieces of this length.
inline constexpr std::size_t kConfigurationPieceLength = 2047;

// Reads a file in the pieces that a wide line read into 2048 units gives: up
// to and including a line feed, or kConfigurationPieceLength characters.
// The bytes are UTF-8; each ill-formed subpart reads as one U+FFFD, so any
// input decodes. CR LF reads as LF, as text mode does; NUL is kept.
class ConfigurationReader {
 public:
  ConfigurationReader() = default;
  ~ConfigurationReader();
  ConfigurationReader(const ConfigurationReader&) = delete;
  ConfigurationReader& operator=(const ConfigurationReader&) = delete;

  // Opens a file for reading; false when it cannot be opened or is a folder,
  // with the system's reason in OpenError(). A UTF-8 byte-order mark at the
  // start is skipped: no key begins with U+FEFF.
  bool Open(const std::string& path);
  const std::string& OpenError() const {
    return mOpenError;
  }
  // The file began with a byte-order mark.
  bool HadByteOrderMark() const {
    return mByteOrderMark;
  }
  // The next piece; false at the end of the file.
  bool ReadPiece(std::wstring& piece);
  // After the last piece: empty when the file was read whole as it stood
  // when it was opened; otherwise what went wrong (a read error, or the
  // file cut short or rewritten meanwhile).
  std::string ReadProblem() const;
  void Close();

 private:
  int PeekByte();
  int NextByte();
  // The next character, or -1 at the end.
  long NextCharacter();

  std::FILE* mFile = nullptr;
  std::vector<unsigned char> mBuffer;
  std::size_t mPosition = 0;
  std::size_t mLength = 0;
  std::string mOpenError;
  bool mByteOrderMark = false;
  std::string mPath;
  // The file as it was opened, and what reading it gave.
  bool mRegular = false;
  std::uintmax_t mSizeAtOpen = 0;
  std::filesystem::file_time_type mTimeAtOpen;
  std::uintmax_t mBytesRead = 0;
  std::string mReadError;
};

// One piece's key and value. The walk ends at a line feed, a carriage
// return, a '#' or a NUL. The characters before the first '=' are the key,
// all those after it the value, a further '=' included (a pattern such as
// "key=%m" keeps it); nothing is trimmed. False when the key or the value
// is empty (a line without '=' has no value).
bool ParseConfigurationLine(std::wstring_view piece, std::wstring& key, std::wstring& value);

// Notes what one piece, at `line` of `file`, holds that log4cxx will not
// read as meant: a '#' that cut it short, text without a key=value pair,
// blanks around its key, blanks around a value that log4cxx takes as it
// stands, a key outside "log4j.", and each $(NAME) or ${NAME} of its value
// that expands to nothing. A line that log4cxx's own reader takes for a
// comment ('!' first) and that no reading gives a log4j key is left alone.
void DiagnoseConfigurationLine(std::wstring_view piece, const std::string& file, unsigned int line,
                               std::vector<LogFinding>& findings);

// Reads a whole configuration file: each pair, its value expanded, into
// `properties` with its line, and what the lines show into `findings`,
// also where log4cxx's own properties reader would read a line otherwise
// in effect (a ':' or a blank for '=', a continuation line, escapes, a
// ${NAME} that it would take from another property). False when the
// file cannot be opened, with the system's reason in `error`. A file that
// changes while it is read (cut short by a writer, say) is read again, up
// to three times; then true with a notice in `error` saying so, and with
// what the last reading gave. `properties` and the findings added are
// those of one reading.
bool ReadConfigurationFile(const std::string& path, PropertySet& properties,
                           std::vector<LogFinding>& findings, std::string& error);

// The appender names that a rootLogger value lists after its level, as
// log4cxx reads them: the spaces around each removed (a tab stays), empty
// names left out.
std::vector<std::wstring> RootAppenderNames(std::wstring_view value);

// The rootLogger value of a property set ("log4j.rootLogger", else the
// older "log4j.rootCategory"); null when there is none.
const std::wstring* FindRootLoggerValue(const PropertySet& properties);

// Gives every file and console appender of the set an Encoding of UTF-8,
// unless the set names one for it: the library's text is UTF-8, and
// log4cxx would otherwise write through the C locale.
void DefaultAppendersToUtf8(PropertySet& properties);

// Doubles the backslash that ends a ConversionPattern after an odd run of
// them: log4cxx's pattern reader takes a backslash with the character after
// it, reads past the end of such a value and ends the process. Doubled, it
// is the one literal backslash that the line holds.
void KeepFinalBackslashes(PropertySet& properties);

}  // namespace ReZididAzi::detail

#endif
