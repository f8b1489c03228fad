// The configuration-file reader: the pieces that it reads are the file's
// text after a leading byte-order mark, decoded as the reference decoder
// does, CR LF read as LF, cut after each line feed and every 2047
// characters; each piece's pair is what the split at its first '=' gives;
// the property set holds the last value of each key, expanded; and the
// findings name the file and lines it has.
#include <ReZididAzi/String.h>
#include <ReZididAzi/StringUtils.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzEnvironment.h"
#include "ReferenceUtf8.h"
#include "log/ConfigurationReader.h"

namespace {

using namespace ReZididAzi;
using fuzz::Check;

std::string FilePath() {
  static const std::string path = [] {
    std::random_device random;
    const auto name = "rz_configuration_fuzz_" + std::to_string(random()) + ".logcfg";
    return (std::filesystem::temp_directory_path() / name).string();
  }();
  return path;
}

// A first byte of 1 modulo 8 puts a line of some 16380 blanks before the input, so
// that the reader's buffer ends inside it.
std::string Arrange(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size > 0 && data[0] % 8 == 1) bytes.insert(0, 16378 + data[0] % 13, ' ');
  return bytes;
}

std::vector<std::wstring> ExpectedPieces(const std::string& bytes) {
  const bool mark = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
  std::u32string text = fuzz::DecodeUtf8(mark ? bytes.substr(3) : bytes);
  for (std::size_t at = text.find(U"\r\n"); at != std::u32string::npos;
       at = text.find(U"\r\n", at)) {
    text.erase(at, 1);
  }
  std::vector<std::wstring> pieces;
  std::u32string piece;
  for (const char32_t c : text) {
    piece += c;
    if (c == U'\n' || piece.size() == detail::kConfigurationPieceLength) {
      pieces.push_back(fuzz::ToWideUnits(piece));
      piece.clear();
    }
  }
  if (!piece.empty()) pieces.push_back(fuzz::ToWideUnits(piece));
  return pieces;
}

// The walked part of a piece split at its first '=': the key before it,
// the value the whole rest.
bool ExpectedPair(const std::wstring& piece, std::wstring& key, std::wstring& value) {
  const std::wstring walked = piece.substr(0, piece.find_first_of(std::wstring(L"\n\r#\0", 4)));
  const std::size_t equals = walked.find(L'=');
  key = walked.substr(0, equals);
  value = equals == std::wstring::npos ? std::wstring() : walked.substr(equals + 1);
  return !key.empty() && !value.empty();
}

// Nothing but blanks and tabs before the walk's end (a blank or comment
// line), or a '!' first (a comment to log4cxx's own reader).
bool IsBlankLine(const std::wstring& piece) {
  const std::wstring walked = piece.substr(0, piece.find_first_of(std::wstring(L"\n\r#\0", 4)));
  const std::size_t first = walked.find_first_not_of(L" \t");
  return first == std::wstring::npos || walked[first] == L'!';
}

void CheckPieces(const std::string& path, const std::vector<std::wstring>& expected) {
  detail::ConfigurationReader reader;
  Check(reader.Open(path), "the file opens");
  std::vector<std::wstring> pieces;
  std::wstring piece;
  while (reader.ReadPiece(piece)) pieces.push_back(piece);
  Check(pieces == expected, "the pieces are the decoded text cut at line feeds and every 2047");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetFuzzEnvironment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = Arrange(data, size);
  const std::string path = FilePath();
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const std::vector<std::wstring> pieces = ExpectedPieces(bytes);
  CheckPieces(path, pieces);

  std::map<std::wstring, std::wstring> expected;
  std::wstring key;
  std::wstring value;
  std::wstring modelKey;
  std::wstring modelValue;
  for (const std::wstring& piece : pieces) {
    const bool used = detail::ParseConfigurationLine(piece, key, value);
    const bool modelUsed = ExpectedPair(piece, modelKey, modelValue);
    Check(used == modelUsed && (!used || (key == modelKey && value == modelValue)),
          "each piece's pair is what the split at its first '=' gives");
    if (used) expected[key] = ReplaceEnv(String(value.c_str())).GetUnicode();
  }

  detail::PropertySet properties;
  std::vector<LogFinding> findings;
  std::string error;
  Check(detail::ReadConfigurationFile(path, properties, findings, error), "the file reads");
  Check(properties.Size() == expected.size(), "one property per key");
  for (const auto& [name, text] : properties.Entries()) {
    const auto found = expected.find(name);
    Check(found != expected.end() && found->second == text,
          "each key keeps its last value, expanded");
  }
  std::size_t lines = 1;
  std::size_t ignored = 0;
  for (const std::wstring& piece : pieces) {
    lines += piece.back() == L'\n';
    ignored += !ExpectedPair(piece, modelKey, modelValue) && !IsBlankLine(piece);
  }
  std::size_t ignoredFindings = 0;
  for (const LogFinding& finding : findings) {
    Check(finding.file == path && finding.line >= 1 && finding.line <= lines,
          "findings name the file and one of its lines");
    ignoredFindings += finding.kind == LogFindingKind::LineIgnored;
  }
  Check(ignoredFindings == ignored, "each line with text but no pair is one finding");
  detail::DefaultAppendersToUtf8(properties);
  if (const std::wstring* root = detail::FindRootLoggerValue(properties)) {
    for (const std::wstring& name : detail::RootAppenderNames(*root)) {
      Check(!name.empty() && name.find(L',') == std::wstring::npos, "appender names hold no comma");
    }
  }
  return 0;
}
