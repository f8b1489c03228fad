/*
 * Reads a log configuration file into a PropertySet and records findings about lines that have no
 * effect or may surprise their writer. Bytes pass from a buffer through the UTF-8 decoder into
 * pieces of lines; a piece is diagnosed, split at its '=', has its references expanded and is
 * stored. The whole text is also kept, so that a second reading by the rules of a properties file
 * can be compared with the first, line by line. A file that changes under the reader is read again
 * from the start. The last functions work on a set that is already filled.
 */
#include "log/ConfigurationReader.h"

#include <ReZididAzi/String.h>
#include <ReZididAzi/StringUtils.h>

#include <algorithm>
#include <cerrno>
#include <cwctype>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "log/ConfigurationOptions.h"
#include "log/PropertiesReading.h"
#include "platform/FileOpen.h"

namespace ReZididAzi::detail {
namespace {

// Stands in for a malformed sequence. Characters are held as long, so that -1 remains free to mean
// the end.
constexpr long kReplacement = 0xFFFD;

bool InRange(int byte, int low, int high) {
  return byte >= low && byte <= high;
}

}  // namespace

ConfigurationReader::~ConfigurationReader() {
  Close();
}

// Closes what was open before, so one reader can serve several files in turn. On failure no file
// is held and mOpenError has the system's message.
bool ConfigurationReader::Open(const std::string& path) {
  Close();
  mOpenError.clear();
  // Passing it selects the filesystem overloads that do not throw. A path that cannot be examined
  // therefore goes on to OpenForReading, whose failure is the one reported.
  std::error_code error;
  // A folder opens for reading here but not as a file elsewhere.
  if (std::filesystem::is_directory(std::filesystem::u8path(path), error)) {
    mOpenError = std::make_error_code(std::errc::is_a_directory).message();
    return false;
  }
  // Cleared so that an older error is not taken for the reason; EIO stands in when the failed open
  // sets none.
  errno = 0;
  mFile = platform::OpenForReading(path);
  if (mFile == nullptr) {
    mOpenError = std::generic_category().message(errno != 0 ? errno : EIO);
    return false;
  }
  mBuffer.resize(16384);
  // Equal positions mean an empty buffer, which makes the first PeekByte fill it.
  mPosition = mLength = 0;
  mPath = path;
  mBytesRead = 0;
  mReadError.clear();
  const std::filesystem::path file = std::filesystem::u8path(path);
  // Only a regular file has a size to hold its reading against (a pipe
  // has none).
  mRegular = std::filesystem::is_regular_file(file, error);
  // Size and time are taken before the first byte is read. Taken later, they would hide a change
  // made during the reading from ReadProblem.
  mSizeAtOpen = mRegular ? std::filesystem::file_size(file, error) : 0;
  mTimeAtOpen = mRegular ? std::filesystem::last_write_time(file, error) : mTimeAtOpen;
  // PeekByte has to come first, because it fills the buffer that the other tests look into. A file
  // shorter than three bytes fails the length test before its missing bytes are touched.
  mByteOrderMark = PeekByte() == 0xEF && mLength - mPosition >= 3 &&
                   mBuffer[mPosition + 1] == 0xBB && mBuffer[mPosition + 2] == 0xBF;
  // The mark is skipped but stays counted in mBytesRead, which must match the size of the file.
  if (mByteOrderMark) mPosition += 3;
  return true;
}

// Meaningful once the file has been read to its end, since it holds the bytes taken so far against
// the size at opening. The result is empty or a phrase that ReadConfigurationFile puts after the
// path. A read error goes before a change of the file.
std::string ConfigurationReader::ReadProblem() const {
  if (!mReadError.empty()) return "could not be read to its end: " + mReadError;
  if (!mRegular) return "";
  std::error_code error;
  const std::filesystem::path file = std::filesystem::u8path(mPath);
  // If the file is gone by now, file_size does not throw but returns the largest uintmax_t, and
  // the reading counts as disturbed.
  const std::uintmax_t sizeNow = std::filesystem::file_size(file, error);
  const bool rewritten = std::filesystem::last_write_time(file, error) != mTimeAtOpen;
  // A rewrite of the same length leaves both sizes equal and shows in the time alone.
  if (mBytesRead == mSizeAtOpen && sizeNow == mSizeAtOpen && !rewritten) return "";
  return "changed while it was read (" + std::to_string(mBytesRead) + " bytes read of " +
         std::to_string(mSizeAtOpen) + " when it was opened, " + std::to_string(sizeNow) + " now)";
}

void ConfigurationReader::Close() {
  if (mFile != nullptr) std::fclose(mFile);
  // Reset so that a second Close, such as the destructor's after an explicit one, does not close
  // the file twice.
  mFile = nullptr;
}

// Gives the next byte without consuming it, or -1 at the end, and refills the buffer when it is
// used up. The decoder needs this to look at a byte that may belong to the next character.
int ConfigurationReader::PeekByte() {
  if (mPosition == mLength) {
    if (mFile == nullptr) return -1;
    errno = 0;
    mLength = std::fread(mBuffer.data(), 1, mBuffer.size(), mFile);
    mPosition = 0;
    mBytesRead += mLength;
    // fread returns 0 at the end of the file too, so ferror tells the two apart. A read that fails
    // part way still hands over its bytes, and the error is noted once a call brings none. The
    // first message is kept.
    if (mLength == 0 && std::ferror(mFile) && mReadError.empty()) {
      mReadError = std::generic_category().message(errno != 0 ? errno : EIO);
    }
    if (mLength == 0) return -1;
  }
  return mBuffer[mPosition];
}

int ConfigurationReader::NextByte() {
  const int byte = PeekByte();
  // At the end nothing moves, so further calls go on returning -1.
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
  // The bounds for the second byte, which some lead bytes narrow below.
  int low = 0x80;
  int high = 0xBF;
  // C0 and C1 are left out: they could only start an overlong form of an ASCII character.
  if (InRange(lead, 0xC2, 0xDF)) {
    needed = 1;
    value = lead & 0x1F;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    needed = 2;
    value = lead & 0x0F;
    // The narrowed bounds refuse overlong forms after E0 and F0, surrogates after ED, and values
    // above U+10FFFF after F4.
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
    // C3 followed by 41 gives the replacement character, and the 41 is then read as "A". A
    // sequence cut off by the end of the file is replaced in the same way.
    if (next < 0 || !InRange(next, low, high)) return kReplacement;
    NextByte();
    // E2 82 AC starts with 2, becomes 0x82 after the second byte and 0x20AC after the third.
    value = (value << 6) | (next & 0x3F);
    // From the third byte on the full continuation range applies again.
    low = 0x80;
    high = 0xBF;
  }
  return value;
}

// A piece ends after a line feed, which it keeps, or at the length limit, or at the end of the
// file. A long line thus comes as several pieces, and a piece without a line feed tells the caller
// that the line may go on. False means that nothing was left.
bool ConfigurationReader::ReadPiece(std::wstring& piece) {
  piece.clear();
  while (piece.size() < kConfigurationPieceLength) {
    long c = NextCharacter();
    if (c < 0) break;
    // CR LF becomes a single line feed; a carriage return alone stays in the piece.
    if (c == '\r' && PeekByte() == '\n') c = NextByte();
    // Where wchar_t has 32 bits the character is stored whole. With 16 bits, U+1F600 leaves 0xF600
    // after the subtraction and becomes D83D and DE00. The pair can take the piece one past the
    // limit.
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

// Splits at the first '=' and stops at a line end, '#' or NUL. Later '=' signs belong to the
// value: a=b=c gives "a" and "b=c". Blanks are kept on both sides, which is why the diagnosis
// looks for them. On false one of the two outputs may still hold text.
bool ParseConfigurationLine(std::wstring_view piece, std::wstring& key, std::wstring& value) {
  key.clear();
  value.clear();
  bool afterEquals = false;
  for (const wchar_t c : piece) {
    if (c == L'\n' || c == L'\r' || c == L'#' || c == L'\0') break;
    if (c == L'=' && !afterEquals) {
      afterEquals = true;
      continue;
    }
    (afterEquals ? value : key).push_back(c);
  }
  return !key.empty() && !value.empty();
}

namespace {

std::string ToUtf8(std::wstring_view text) {
  // The copy supplies the terminating NUL, which a view into a longer text lacks.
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
  // The size test comes first because the subtraction would wrap for a text shorter than the
  // suffix.
  return text.size() >= suffix.size() &&
         StartsWithNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// The part of a piece that the walk reads, and where the walk stopped.
std::size_t WalkEnd(std::wstring_view piece) {
  // The length is given because the set contains a NUL, at which a view made from the bare literal
  // would end. These four characters must stay the ones at which ParseConfigurationLine stops.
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
    // Either closing sign ends a reference, whichever way it was opened. The start i + 2 is at
    // most the size of the value, which both find_first_of and substr accept.
    const std::size_t close = value.find_first_of(L")}", i + 2);
    const std::wstring_view name = value.substr(
        i + 2, close == std::wstring_view::npos ? std::wstring_view::npos : close - i - 2);
    // Rebuilt as a closed reference of its own, so that ReplaceEnv answers for this name and not
    // for the text around it.
    const std::wstring reference = L"$(" + std::wstring(name) + L")";
    if (close == std::wstring_view::npos ||
        ReplaceEnv(String(reference.c_str())).GetUnicode()[0] == L'\0') {
      finding.kind = LogFindingKind::EmptyReference;
      finding.text = ToUtf8(name);
      findings.push_back(finding);
    }
    if (close == std::wstring_view::npos) return;
    // The scan goes on after the closing sign, so a "$(" within a name is not taken for a second
    // reference.
    i = close;
  }
}

// Expects a line that ParseConfigurationLine refused. With an '=' further in, the key cannot be
// empty, so it must be the value that is missing.
const char* WhatIsMissing(std::wstring_view walked) {
  const std::size_t equals = walked.find(L'=');
  if (equals == std::wstring_view::npos) return "no '='";
  if (equals == 0) return "nothing before '='";
  return "nothing after '='";
}

}  // namespace

// Adds whatever findings the piece deserves, which may be several. One LogFinding is reused
// throughout: file, line and key stay, while kind and text are set anew before it is added again.
void DiagnoseConfigurationLine(std::wstring_view piece, const std::string& file, unsigned int line,
                               std::vector<LogFinding>& findings) {
  const std::size_t end = WalkEnd(piece);
  const std::wstring_view walked = piece.substr(0, end);
  if (TrimBlanks(walked).empty()) return;  // a blank or comment line
  // A comment to log4cxx's own reader; read here, its key is no log4j key,
  // so both readings leave it without effect.
  if (TrimBlanks(walked).front() == L'!') return;
  LogFinding finding{LogFindingKind::LineIgnored, file, line, "", "", ""};
  // True when '#' is the first stop character; a '#' after a NUL, for example, cut nothing.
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
  // An unusable line has no proper key, so the text that was walked is shown in its place.
  finding.key = ToUtf8(used ? std::wstring_view(key) : walked);
  // Added before the test for use, so "log4j.debug # =true" gives two findings: the cut, and the
  // missing '=' that it caused.
  if (finding.kind == LogFindingKind::CutByComment) findings.push_back(finding);
  if (!used) {
    finding.kind = LogFindingKind::LineIgnored;
    finding.text = WhatIsMissing(walked);
    findings.push_back(finding);
    return;
  }
  if (TrimBlanks(key).size() != key.size()) {
    finding.kind = LogFindingKind::BlankInKey;
    finding.text.clear();
    findings.push_back(finding);
  }
  // log4cxx matches its keys exactly, case included.
  const bool log4jKey = BeginsWith(TrimBlanks(key), L"log4j.");
  // Tested on the trimmed key, so that a blank before log4j. is reported once, as a blank, and not
  // as a foreign key too.
  if (!log4jKey) {
    finding.kind = LogFindingKind::KeyOutsideLog4j;
    finding.text.clear();
    findings.push_back(finding);
  }
  NoteEmptyReferences(value, finding, findings);
  const std::wstring expanded = ReplaceEnv(String(value.c_str())).GetUnicode();
  // Looks at the expanded value, so blanks that come from an environment variable count as well. A
  // blank after the value of an appender's File is reported, one after Append is not.
  if (log4jKey && TrimBlanks(expanded).size() != expanded.size() &&
      !BlanksAreHarmless(KindOfKey(TrimBlanks(key)))) {
    finding.kind = LogFindingKind::BlankInValue;
    finding.text = ToUtf8(expanded);
    findings.push_back(finding);
  }
}

namespace {

// This library's reading of one line: the pair of its first piece.
struct LineReading {
  // When false, key or value may still hold a leftover half, so this must be checked before they
  // are used.
  bool used = false;
  std::wstring key;
  std::wstring value;
};

std::string Rendered(const std::wstring& key, const std::wstring& value) {
  return "\"" + ToUtf8(key) + "\" = \"" + ToUtf8(value) + "\"";
}

// Two values of one key that log4cxx acts on alike: a file appender halves
// doubled backslashes, a pattern reads its escapes. A path whose single
// backslashes log4cxx's own reader would drop, or read as escapes
// (C:\temp\new.log), is read here as written, which is what its writer
// meant.
bool SameInEffect(const std::wstring& key, const std::wstring& ours, const std::wstring& theirs) {
  if (SameText(ours, theirs)) return true;
  const OptionKind kind = KindOfKey(key);
  // Halving both sides makes C:\\a and C:\a equal, since a path with single backslashes comes back
  // unchanged. The second test accepts a difference that consists of nothing but undone escapes.
  if (kind == OptionKind::FilePath || kind == OptionKind::FilePattern) {
    return SameText(StripDuplicateBackslashes(ours), StripDuplicateBackslashes(theirs)) ||
           SameText(UnescapeAsPropertiesValue(ours), theirs);
  }
  // Converting both sides makes a written \t equal to the tab itself. Values of other kinds have
  // to match exactly.
  return EndsWithNoCase(key, L".ConversionPattern") &&
         SameText(ConvertSpecialCharacters(ours), ConvertSpecialCharacters(theirs));
}

bool IsLog4jKey(const std::wstring& key) {
  return BeginsWith(key, L"log4j.");
}

// Lines whose findings already name what sets the two readings apart.
std::set<unsigned int> ExplainedLines(const std::vector<LogFinding>& findings, std::size_t first) {
  // Starts at first because earlier findings are not from this reading, and their line numbers
  // could coincide with its own.
  std::set<unsigned int> lines;
  for (std::size_t i = first; i < findings.size(); ++i) {
    switch (findings[i].kind) {
      case LogFindingKind::BlankInKey:
      case LogFindingKind::BlankInValue:
      case LogFindingKind::CutByComment:
      case LogFindingKind::ByteOrderMark:
        lines.insert(findings[i].line);
        break;
      default:
        break;
    }
  }
  return lines;
}

// Names each line that log4cxx's own reader of `text` would give log4cxx
// otherwise in effect.
void CompareWithPropertiesReader(std::wstring_view text,
                                 const std::map<unsigned int, LineReading>& ours,
                                 const std::string& path, std::vector<LogFinding>& findings,
                                 std::size_t first) {
  // The maps below hold pointers into this vector, which must therefore stay unchanged until the
  // function ends.
  const std::vector<PropertiesEntry> entries = ReadAsPropertiesFile(text);
  // An empty value sets nothing in either reading.
  std::map<unsigned int, const PropertiesEntry*> starting;
  std::map<unsigned int, const PropertiesEntry*> continuing;
  for (const PropertiesEntry& entry : entries) {
    if (entry.value.empty()) continue;
    // A carriage return alone ends a line there, and the walk here.
    if (!starting.emplace(entry.firstLine, &entry).second && IsLog4jKey(entry.key)) {
      findings.push_back(LogFinding{LogFindingKind::ReadDifferently, path, entry.firstLine, "",
                                    "nothing", Rendered(entry.key, entry.value)});
    }
    for (unsigned int line = entry.firstLine + 1; line <= entry.lastLine; ++line) {
      continuing.emplace(line, &entry);
    }
  }
  const std::set<unsigned int> explained = ExplainedLines(findings, first);
  // The lines on which either reading starts a pair, sorted and without repeats, so the loop
  // visits a line once even when both do.
  std::set<unsigned int> lines;
  for (const auto& [line, reading] : ours) {
    if (reading.used) lines.insert(line);
  }
  for (const auto& [line, entry] : starting) lines.insert(line);
  for (const unsigned int line : lines) {
    const auto mine = ours.find(line);
    // An unused line counts as no reading, just like a line that is absent from the map.
    const LineReading* const reading =
        mine != ours.end() && mine->second.used ? &mine->second : nullptr;
    const auto start = starting.find(line);
    const PropertiesEntry* const entry = start != starting.end() ? start->second : nullptr;
    const auto inside = continuing.find(line);
    if ((reading == nullptr || !IsLog4jKey(reading->key)) &&
        (entry == nullptr || !IsLog4jKey(entry->key))) {
      continue;  // neither reading gives log4cxx a key it reads
    }
    if (reading != nullptr && entry != nullptr && SameText(reading->key, entry->key) &&
        SameInEffect(reading->key, reading->value, entry->value)) {
      continue;
    }
    // Blanks and a '#' are named already; a line that log4cxx's own reader
    // joins to the one before is not.
    if (explained.count(line) != 0 && inside == continuing.end()) continue;
    // The text starts as "nothing" and is replaced if this library did read a pair here.
    LogFinding finding{LogFindingKind::ReadDifferently, path, line, "", "nothing", ""};
    if (reading != nullptr) {
      finding.key = ToUtf8(reading->key);
      finding.text = Rendered(reading->key, reading->value);
    }
    if (entry != nullptr) {
      finding.log4cxxReading = Rendered(entry->key, entry->value);
    } else if (inside != continuing.end()) {
      finding.log4cxxReading =
          "the rest of the value of line " + std::to_string(inside->second->firstLine);
    } else {
      finding.log4cxxReading = "nothing";
    }
    findings.push_back(finding);
  }
}

// log4cxx's own reader would take a ${NAME} that the environment leaves
// empty from the file's property NAME; this library reads the environment
// alone.
void NoteReferencesToProperties(const std::map<unsigned int, LineReading>& ours,
                                const PropertySet& properties, std::vector<LogFinding>& findings,
                                std::size_t first) {
  // Needs the finished set, because a property may be defined below the line that refers to it. It
  // completes existing findings and adds none.
  for (std::size_t i = first; i < findings.size(); ++i) {
    LogFinding& finding = findings[i];
    if (finding.kind != LogFindingKind::EmptyReference) continue;
    const std::wstring name = String(finding.text.c_str()).GetUnicode();
    const unsigned int defined = properties.Line(name);
    const auto reading = ours.find(finding.line);
    // A line of 0 means that no such property is defined. The raw value is searched, as the
    // expanded one no longer contains the reference; a name written as $(NAME) does not match and
    // is left alone.
    if (defined == 0 || reading == ours.end() ||
        reading->second.value.find(L"${" + name + L"}") == std::wstring::npos) {
      continue;
    }
    finding.log4cxxReading =
        "the value of property " + finding.text + " (line " + std::to_string(defined) + ")";
  }
}

// One reading of an open file; what went wrong, or empty.
std::string ReadOnce(ConfigurationReader& reader, const std::string& path, PropertySet& properties,
                     std::vector<LogFinding>& findings) {
  // Marks where this reading's findings begin; the later steps touch nothing before it.
  const std::size_t first = findings.size();
  if (reader.HadByteOrderMark()) {
    findings.push_back(LogFinding{LogFindingKind::ByteOrderMark, path, 1, "", "", ""});
  }
  std::wstring text;
  std::map<unsigned int, LineReading> ours;
  std::wstring piece;
  LineReading reading;
  unsigned int line = 1;
  while (reader.ReadPiece(piece)) {
    const unsigned int pieceLine = line;
    // Moves on with the line feed, not with the piece, so the pieces of one long line share its
    // number.
    if (piece.back() == L'\n') ++line;
    // Kept with its line ends and unexpanded, as the second reading needs both to count lines and
    // to compare values as written.
    text += piece;
    DiagnoseConfigurationLine(piece, path, pieceLine, findings);
    reading.used = ParseConfigurationLine(piece, reading.key, reading.value);
    // A line read in pieces keeps the reading of its first.
    ours.emplace(pieceLine, reading);
    if (!reading.used) continue;
    const String expanded = ReplaceEnv(String(reading.value.c_str()));
    properties.Put(reading.key, expanded.GetUnicode(), pieceLine);
  }
  NoteReferencesToProperties(ours, properties, findings, first);
  CompareWithPropertiesReader(text, ours, path, findings, first);
  // Findings of the later passes are moved to their lines. A stable sort keeps those of one line
  // in the order in which they were found.
  std::stable_sort(findings.begin() + static_cast<std::ptrdiff_t>(first), findings.end(),
                   [](const LogFinding& a, const LogFinding& b) { return a.line < b.line; });
  return reader.ReadProblem();
}

}  // namespace

// A configuration cut short would switch appenders off, or leave one
// half-made; reading again gives the file as its writer left it.
bool ReadConfigurationFile(const std::string& path, PropertySet& properties,
                           std::vector<LogFinding>& findings, std::string& error) {
  // Bounds the retries, so a file that is being written all the time cannot hold the caller here.
  constexpr int kReadings = 3;
  const std::size_t findingsBefore = findings.size();
  std::string problem;
  for (int reading = 1; reading <= kReadings; ++reading) {
    ConfigurationReader reader;
    // A failure at the first attempt leaves properties and findings as they were.
    if (!reader.Open(path)) {
      error = reader.OpenError();
      return false;
    }
    // Drops what a disturbed reading left, so that its findings do not appear twice and its pairs
    // do not mix with the new ones.
    findings.resize(findingsBefore);
    properties = PropertySet();
    const std::string again = ReadOnce(reader, path, properties, findings);
    if (again.empty()) {
      // True may come with a message: error then tells of a disturbed reading that was repeated.
      // The return value alone says whether the file was read.
      error = problem.empty() ? "" : "log configuration " + path + " " + problem + "; read again.";
      return true;
    }
    problem = again;
  }
  error = "log configuration " + path + " " + problem + " at each of " + std::to_string(kReadings) +
          " readings; the last one is applied.";
  return true;
}

// Starts at the first comma and so skips the level. "INFO, A, , B" gives A and B; a value without
// a comma gives no names, and repeated names are kept.
std::vector<std::wstring> RootAppenderNames(std::wstring_view value) {
  std::vector<std::wstring> names;
  std::size_t comma = value.find(L',');
  while (comma != std::wstring_view::npos) {
    const std::size_t next = value.find(L',', comma + 1);
    const std::wstring_view name = TrimSpaces(value.substr(
        comma + 1, next == std::wstring_view::npos ? std::wstring_view::npos : next - comma - 1));
    if (!name.empty()) names.emplace_back(name);
    comma = next;
  }
  return names;
}

// An existing rootLogger wins even if rootCategory is there too. The result is null when neither
// is set.
const std::wstring* FindRootLoggerValue(const PropertySet& properties) {
  const std::wstring* value = properties.Find(L"log4j.rootLogger");
  return value != nullptr ? value : properties.Find(L"log4j.rootCategory");
}

void DefaultAppendersToUtf8(PropertySet& properties) {
  constexpr std::wstring_view kPrefix = L"log4j.appender.";
  // Collected first, so that no Put happens during the walk over the entries.
  std::vector<std::wstring> appenders;
  for (const auto& [key, value] : properties.Entries()) {
    if (key.size() <= kPrefix.size() || key.compare(0, kPrefix.size(), kPrefix) != 0) continue;
    // A further dot marks an option: log4j.appender.A passes, log4j.appender.A.File does not.
    if (key.find(L'.', kPrefix.size()) != std::wstring::npos) continue;
    const std::wstring_view className = TrimBlanks(value);
    // Matching the end covers derived names such as RollingFileAppender, with or without a
    // namespace before them.
    if (EndsWithNoCase(className, L"FileAppender") ||
        EndsWithNoCase(className, L"ConsoleAppender")) {
      appenders.push_back(key);
    }
  }
  for (const std::wstring& appender : appenders) {
    const std::wstring option = appender + L".encoding";
    bool named = false;
    for (const auto& entry : properties.Entries()) {
      // Equal size plus a matching start is equality regardless of case, so an encoding spelled in
      // any case is respected.
      named =
          named || (entry.first.size() == option.size() && StartsWithNoCase(entry.first, option));
    }
    if (!named) properties.Put(appender + L".Encoding", L"UTF-8");
  }
}

void KeepFinalBackslashes(PropertySet& properties) {
  constexpr std::wstring_view kOption = L".ConversionPattern";
  std::vector<std::pair<std::wstring, std::wstring>> changes;
  for (const auto& [key, value] : properties.Entries()) {
    if (!EndsWithNoCase(key, kOption)) continue;
    const std::size_t kept = value.find_last_not_of(L'\\');
    const std::size_t run = value.size() - (kept == std::wstring::npos ? 0 : kept + 1);
    if (run % 2 == 1) changes.emplace_back(key, value + L'\\');
  }
  // The line is passed again so that the changed value still points to where the file defines it.
  for (auto& [key, value] : changes) properties.Put(key, std::move(value), properties.Line(key));
}

}  // namespace ReZididAzi::detail
