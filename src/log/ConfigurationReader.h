// Reading a log configuration file: its pieces and the key/value pair of each.
#ifndef REZIDIDAZI_SRC_LOG_CONFIGURATIONREADER_H
#define REZIDIDAZI_SRC_LOG_CONFIGURATIONREADER_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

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

  // Opens a file for reading; false when it cannot be opened or is a folder.
  bool Open(const std::string& path);
  // The next piece; false at the end of the file.
  bool ReadPiece(std::wstring& piece);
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
};

// One piece's key and value. The walk ends at a line feed, a carriage
// return, a '#' or a NUL. The characters before the first '=' are the key,
// those after it the value; nothing is trimmed. Every further '=' starts the
// value again at its first character, overwriting without shortening. False
// when the key or the value is empty (a line without '=' has no value).
bool ParseConfigurationLine(std::wstring_view piece, std::wstring& key, std::wstring& value);

}  // namespace ReZididAzi::detail

#endif
