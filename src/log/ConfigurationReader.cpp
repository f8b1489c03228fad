#include "log/ConfigurationReader.h"

#include <filesystem>

#include "platform/FileOpen.h"

namespace ReZididAzi::detail {
namespace {

constexpr long kReplacement = 0xFFFD;

bool InRange(int byte, int low, int high) {
  return byte >= low && byte <= high;
}

}  // namespace

ConfigurationReader::~ConfigurationReader() {
  Close();
}

bool ConfigurationReader::Open(const std::string& path) {
  Close();
  std::error_code error;
  // A folder opens for reading here but not as a file elsewhere.
  if (std::filesystem::is_directory(std::filesystem::u8path(path), error)) return false;
  mFile = platform::OpenForReading(path);
  mBuffer.resize(16384);
  mPosition = mLength = 0;
  return mFile != nullptr;
}

void ConfigurationReader::Close() {
  if (mFile != nullptr) std::fclose(mFile);
  mFile = nullptr;
}

int ConfigurationReader::PeekByte() {
  if (mPosition == mLength) {
    if (mFile == nullptr) return -1;
    mLength = std::fread(mBuffer.data(), 1, mBuffer.size(), mFile);
    mPosition = 0;
    if (mLength == 0) return -1;
  }
  return mBuffer[mPosition];
}

int ConfigurationReader::NextByte() {
  const int byte = PeekByte();
  if (byte >= 0) ++mPosition;
  return byte;
}

// UTF-8 with the Unicode Standard's replacement of maximal subparts: a byte
// that cannot continue the sequence is left for the next character.
long ConfigurationReader::NextCharacter() {
  const int lead = NextByte();
  if (lead < 0x80) return lead;  // ASCII, or -1 at the end
  int needed = 0;
  long value = 0;
  int low = 0x80;
  int high = 0xBF;
  if (InRange(lead, 0xC2, 0xDF)) {
    needed = 1;
    value = lead & 0x1F;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    needed = 2;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (InRange(lead, 0xF0, 0xF4)) {
    needed = 3;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kReplacement;
  }
  for (int i = 0; i < needed; ++i) {
    const int next = PeekByte();
    if (next < 0 || !InRange(next, low, high)) return kReplacement;
    NextByte();
    value = (value << 6) | (next & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return value;
}

bool ConfigurationReader::ReadPiece(std::wstring& piece) {
  piece.clear();
  while (piece.size() < kConfigurationPieceLength) {
    long c = NextCharacter();
    if (c < 0) break;
    if (c == '\r' && PeekByte() == '\n') c = NextByte();
    if (sizeof(wchar_t) == 2 && c > 0xFFFF) {
      // UTF-16: a surrogate pair.
      piece.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
      c = 0xDC00 + ((c - 0x10000) & 0x3FF);
    }
    piece.push_back(static_cast<wchar_t>(c));
    if (c == '\n') break;
  }
  return !piece.empty();
}

bool ParseConfigurationLine(std::wstring_view piece, std::wstring& key, std::wstring& value) {
  key.clear();
  value.clear();
  bool afterEquals = false;
  std::size_t index = 0;
  for (const wchar_t c : piece) {
    if (c == L'\n' || c == L'\r' || c == L'#' || c == L'\0') break;
    if (c == L'=') {
      afterEquals = true;
      index = 0;
      continue;
    }
    std::wstring& target = afterEquals ? value : key;
    if (index < target.size()) {
      target[index] = c;
    } else {
      target.push_back(c);
    }
    ++index;
  }
  return !key.empty() && !value.empty();
}

}  // namespace ReZididAzi::detail
