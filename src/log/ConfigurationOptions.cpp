/*
 * Sorts configuration keys into kinds by comparing their text with fixed names, and rewrites
 * values as their reader would take them. KindOfKey works from the outside in: whole keys and
 * prefixes first, then the part after the appender's name, and what is left goes to the two option
 * tables. A name found nowhere ends as Text instead of being refused. The functions share no
 * state, and the trimming ones return views into the caller's text.
 */
#include "log/ConfigurationOptions.h"

#include <cwctype>

namespace ReZididAzi::detail {
namespace {

// The sizes are compared first, so one index serves both texts. towlower follows the current C
// locale; the names in the tables are plain ASCII.
bool SameNoCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  }
  return true;
}

struct NamedKind {
  const wchar_t* name;
  OptionKind kind;
};

// A linear search in which the first match wins. An unknown option comes back as Text, a kind for
// which BlanksAreHarmless answers false, so blanks around its value are still reported.
OptionKind Lookup(std::wstring_view option, std::initializer_list<NamedKind> table) {
  for (const NamedKind& entry : table) {
    if (SameNoCase(option, entry.name)) return entry.kind;
  }
  return OptionKind::Text;
}

// The options that log4cxx's appenders convert, by name.
OptionKind AppenderOptionKind(std::wstring_view option) {
  // Whole names are compared, so an option with two spellings needs a row for both.
  return Lookup(option, {{L"File", OptionKind::FilePath},
                         {L"FileName", OptionKind::FilePath},
                         {L"MaxFileSize", OptionKind::Size},
                         {L"MaximumFileSize", OptionKind::Size},
                         {L"BufferSize", OptionKind::Size},
                         {L"MaxBackupIndex", OptionKind::Integer},
                         {L"MaximumBackupIndex", OptionKind::Integer},
                         {L"BufferedSeconds", OptionKind::Integer},
                         {L"Port", OptionKind::Integer},
                         {L"ReconnectionDelay", OptionKind::Integer},
                         {L"Append", OptionKind::Boolean},
                         {L"BufferedIO", OptionKind::Boolean},
                         {L"ImmediateFlush", OptionKind::Boolean},
                         {L"LocationInfo", OptionKind::Boolean},
                         {L"Threshold", OptionKind::Threshold},
                         {L"Encoding", OptionKind::Encoding},
                         {L"Target", OptionKind::Target}});
}

// The part is compared exactly but the option in any case: layout.locationinfo gives Boolean,
// while Layout.LocationInfo falls through to Text.
OptionKind NestedOptionKind(std::wstring_view part, std::wstring_view option) {
  if (SameText(part, L"layout")) return Lookup(option, {{L"LocationInfo", OptionKind::Boolean}});
  if (SameText(part, L"rollingPolicy")) {
    return Lookup(option, {{L"FileNamePattern", OptionKind::FilePattern},
                           {L"ActiveFileName", OptionKind::FilePattern},
                           {L"MinIndex", OptionKind::Integer},
                           {L"MaxIndex", OptionKind::Integer},
                           {L"CreateIntermediateDirectories", OptionKind::Boolean}});
  }
  if (SameText(part, L"triggeringPolicy"))
    return Lookup(option, {{L"MaxFileSize", OptionKind::Size}});
  return OptionKind::Text;
}

// The final dot belongs to the prefix, so what follows it starts with the appender's name.
constexpr std::wstring_view kAppenderPrefix = L"log4j.appender.";

}  // namespace

std::wstring_view TrimBlanks(std::wstring_view text) {
  const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // The view points into the caller's text, which must outlive it. Text of nothing but blanks
  // gives an empty view.
  return text;
}

std::wstring_view TrimSpaces(std::wstring_view text) {
  while (!text.empty() && text.front() == L' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == L' ') text.remove_suffix(1);
  return text;
}

bool SameText(std::wstring_view a, std::wstring_view b) {
  // With equal sizes, a match of the prefix is a match of the whole.
  return a.size() == b.size() && BeginsWith(a, b);
}

bool BeginsWith(std::wstring_view text, std::wstring_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (text[i] != prefix[i]) return false;
  }
  return true;
}

OptionKind KindOfKey(std::wstring_view key) {
  if (SameText(key, L"log4j.rootLogger") || SameText(key, L"log4j.rootCategory") ||
      BeginsWith(key, L"log4j.logger.") || BeginsWith(key, L"log4j.category.")) {
    return OptionKind::LoggerList;
  }
  if (BeginsWith(key, L"log4j.additivity.") || SameText(key, L"log4j.debug"))
    return OptionKind::Boolean;
  if (SameText(key, L"log4j.threshold")) return OptionKind::RepositoryThreshold;
  if (!BeginsWith(key, kAppenderPrefix)) return OptionKind::Text;
  // For log4j.appender.A.layout.LocationInfo, rest is "A.layout.LocationInfo" and option
  // "layout.LocationInfo"; its dot at 6 splits it into "layout" and "LocationInfo", which gives
  // Boolean.
  const std::wstring_view rest = key.substr(kAppenderPrefix.size());
  const std::size_t dot = rest.find(L'.');
  if (dot == std::wstring_view::npos) return OptionKind::AppenderClass;
  const std::wstring_view option = rest.substr(dot + 1);
  // The bare class names come before the search for a second dot; without that they would go to
  // AppenderOptionKind and come back as Text.
  if (SameText(option, L"layout")) return OptionKind::LayoutClass;
  if (SameText(option, L"rollingPolicy")) return OptionKind::RollingPolicyClass;
  if (SameText(option, L"triggeringPolicy")) return OptionKind::TriggeringPolicyClass;
  const std::size_t second = option.find(L'.');
  if (second == std::wstring_view::npos) return AppenderOptionKind(option);
  return NestedOptionKind(option.substr(0, second), option.substr(second + 1));
}

bool BlanksAreHarmless(OptionKind kind) {
  switch (kind) {
    case OptionKind::Text:
    case OptionKind::Encoding:
    case OptionKind::FilePath:
    case OptionKind::FilePattern:
      return false;
    // A kind added to OptionKind counts as harmless unless it is listed above.
    default:
      return true;
  }
}

std::wstring AppenderOfKey(std::wstring_view key) {
  if (!BeginsWith(key, kAppenderPrefix)) return {};
  const std::wstring_view rest = key.substr(kAppenderPrefix.size());
  // Without a further dot find gives npos, and substr then takes the whole rest: log4j.appender.A
  // gives "A".
  return std::wstring(rest.substr(0, rest.find(L'.')));
}

// Works from the last backslash to the front, removing one of a pair at a time. C:\\a\\b becomes
// C:\a\b; in C:\a\\b the last pair is halved in the copy, then the single backslash is met and the
// untouched original is returned.
std::wstring StripDuplicateBackslashes(const std::wstring& path) {
  std::wstring out = path;
  std::size_t at = out.find_last_of(L'\\');
  while (at != std::wstring::npos && at > 0) {
    // An odd run: the path was not doubled for log4cxx's own reader.
    if (out[at - 1] != L'\\') return path;
    out.erase(at, 1);
    --at;
    // At 0 the next search would start from at - 1, which wraps to npos and would begin again at
    // the end of the text.
    if (at == 0) break;
    at = out.find_last_of(L'\\', at - 1);
  }
  return out;
}

std::wstring ConvertSpecialCharacters(std::wstring_view pattern) {
  std::wstring out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    wchar_t c = pattern[i];
    // A backslash that ends the pattern has nothing to escape and is kept. In \\n the first
    // backslash takes the second, so the n stays a letter.
    if (c == L'\\' && i + 1 < pattern.size()) {
      c = pattern[++i];
      if (c == L'n') c = L'\n';
      if (c == L'r') c = L'\r';
      if (c == L't') c = L'\t';
      if (c == L'f') c = L'\f';
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace ReZididAzi::detail
