#include "log/ConfigurationReader.h"

#include <ReZididAzi/String.h>
#include <ReZididAzi/StringUtils.h>

#include <cerrno>
#include <cwctype>
#include <filesystem>
#include <system_error>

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
  mOpenError.clear();
  std::error_code error;
  // A folder opens for reading here but not as a file elsewhere.
  if (std::filesystem::is_directory(std::filesystem::u8path(path), error)) {
    mOpenError = std::make_error_code(std::errc::is_a_directory).message();
    return false;
  }
  errno = 0;
  mFile = platform::OpenForReading(path);
  if (mFile == nullptr) {
    mOpenError = std::generic_category().message(errno != 0 ? errno : EIO);
    return false;
  }
  mBuffer.resize(16384);
  mPosition = mLength = 0;
  return true;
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

namespace {

bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t';
}

std::wstring_view Trimmed(std::wstring_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string ToUtf8(std::wstring_view text) {
  return String(std::wstring(text).c_str()).GetAscii();
}

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::towlower(text[i]) != std::towlower(prefix[i])) return false;
  }
  return true;
}

bool EndsWithNoCase(std::wstring_view text, std::wstring_view suffix) {
  return text.size() >= suffix.size() &&
         StartsWithNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// The part of a piece that the walk reads, and where the walk stopped.
std::size_t WalkEnd(std::wstring_view piece) {
  const std::size_t end = piece.find_first_of(std::wstring_view(L"\n\r#\0", 4));
  return end == std::wstring_view::npos ? piece.size() : end;
}

// Each reference as ReplaceEnv reads it: "$(" or "${", the name up to the
// first ')' or '}'. An unclosed reference is dropped, so it expands to
// nothing too.
void NoteEmptyReferences(std::wstring_view value, LogFinding finding,
                         std::vector<LogFinding>& findings) {
  for (std::size_t i = 0; i + 1 < value.size(); ++i) {
    if (value[i] != L'$' || (value[i + 1] != L'(' && value[i + 1] != L'{')) continue;
    const std::size_t close = value.find_first_of(L")}", i + 2);
    const std::wstring_view name = value.substr(
        i + 2, close == std::wstring_view::npos ? std::wstring_view::npos : close - i - 2);
    const std::wstring reference = L"$(" + std::wstring(name) + L")";
    if (close == std::wstring_view::npos ||
        ReplaceEnv(String(reference.c_str())).GetUnicode()[0] == L'\0') {
      finding.kind = LogFindingKind::EmptyReference;
      finding.text = ToUtf8(name);
      findings.push_back(finding);
    }
    if (close == std::wstring_view::npos) return;
    i = close;
  }
}

const char* WhatIsMissing(std::wstring_view walked) {
  const std::size_t equals = walked.find(L'=');
  if (equals == std::wstring_view::npos) return "no '='";
  if (equals == 0) return "nothing before '='";
  return "nothing after '='";
}

}  // namespace

void DiagnoseConfigurationLine(std::wstring_view piece, const std::string& file, unsigned int line,
                               std::vector<LogFinding>& findings) {
  const std::size_t end = WalkEnd(piece);
  const std::wstring_view walked = piece.substr(0, end);
  if (Trimmed(walked).empty()) return;  // a blank or comment line
  LogFinding finding{LogFindingKind::LineIgnored, file, line, "", ""};
  if (end < piece.size() && piece[end] == L'#') {
    std::wstring_view dropped = piece.substr(end);
    while (!dropped.empty() && (dropped.back() == L'\n' || dropped.back() == L'\r')) {
      dropped.remove_suffix(1);
    }
    finding.kind = LogFindingKind::CutByComment;
    finding.text = ToUtf8(dropped);
  }
  std::wstring key;
  std::wstring value;
  const bool used = ParseConfigurationLine(piece, key, value);
  finding.key = ToUtf8(used ? std::wstring_view(key) : walked);
  if (finding.kind == LogFindingKind::CutByComment) findings.push_back(finding);
  if (!used) {
    finding.kind = LogFindingKind::LineIgnored;
    finding.text = WhatIsMissing(walked);
    findings.push_back(finding);
    return;
  }
  if (Trimmed(key).size() != key.size()) {
    finding.kind = LogFindingKind::BlankInKey;
    finding.text.clear();
    findings.push_back(finding);
  }
  // log4cxx matches its keys exactly, case included.
  if (Trimmed(key).compare(0, 6, L"log4j.") != 0) {
    finding.kind = LogFindingKind::KeyOutsideLog4j;
    finding.text.clear();
    findings.push_back(finding);
  }
  NoteEmptyReferences(value, finding, findings);
}

bool ReadConfigurationFile(const std::string& path, PropertySet& properties,
                           std::vector<LogFinding>& findings, std::string& error) {
  ConfigurationReader reader;
  if (!reader.Open(path)) {
    error = reader.OpenError();
    return false;
  }
  std::wstring piece;
  std::wstring key;
  std::wstring value;
  unsigned int line = 1;
  while (reader.ReadPiece(piece)) {
    DiagnoseConfigurationLine(piece, path, line, findings);
    if (piece.back() == L'\n') ++line;
    if (!ParseConfigurationLine(piece, key, value)) continue;
    const String expanded = ReplaceEnv(String(value.c_str()));
    properties.Put(key, expanded.GetUnicode());
  }
  return true;
}

std::vector<std::wstring> RootAppenderNames(std::wstring_view value) {
  std::vector<std::wstring> names;
  std::size_t comma = value.find(L',');
  while (comma != std::wstring_view::npos) {
    const std::size_t next = value.find(L',', comma + 1);
    const std::wstring_view name = Trimmed(value.substr(
        comma + 1, next == std::wstring_view::npos ? std::wstring_view::npos : next - comma - 1));
    if (!name.empty()) names.emplace_back(name);
    comma = next;
  }
  return names;
}

const std::wstring* FindRootLoggerValue(const PropertySet& properties) {
  const std::wstring* value = properties.Find(L"log4j.rootLogger");
  return value != nullptr ? value : properties.Find(L"log4j.rootCategory");
}

void DefaultAppendersToUtf8(PropertySet& properties) {
  constexpr std::wstring_view kPrefix = L"log4j.appender.";
  std::vector<std::wstring> appenders;
  for (const auto& [key, value] : properties.Entries()) {
    if (key.size() <= kPrefix.size() || key.compare(0, kPrefix.size(), kPrefix) != 0) continue;
    if (key.find(L'.', kPrefix.size()) != std::wstring::npos) continue;
    const std::wstring_view className = Trimmed(value);
    if (EndsWithNoCase(className, L"FileAppender") ||
        EndsWithNoCase(className, L"ConsoleAppender")) {
      appenders.push_back(key);
    }
  }
  for (const std::wstring& appender : appenders) {
    const std::wstring option = appender + L".encoding";
    bool named = false;
    for (const auto& entry : properties.Entries()) {
      named =
          named || (entry.first.size() == option.size() && StartsWithNoCase(entry.first, option));
    }
    if (!named) properties.Put(appender + L".Encoding", L"UTF-8");
  }
}

}  // namespace ReZididAzi::detail
