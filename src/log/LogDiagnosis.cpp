/*
 * Works out whether a log configuration will do what its author wrote, and records each departure
 * as a finding in one LogStatus. LocateConfiguration empties the findings, so it has to come
 * before whatever adds to them. CheckValues and AskLog4cxx stamp their findings with
 * status.configPath, which must be set by then. The first compares the values with log4cxx's own
 * reading of them; the second turns log4cxx's account of its appenders into file tests and
 * findings. If log4cxx was not loaded, ExamineUnappliedConfiguration stops at what reading the
 * file shows.
 */
#include "log/LogDiagnosis.h"

#include <ReZididAzi/String.h>

#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "log/ConfigurationOptions.h"
#include "log/ConfigurationReader.h"
#include "log/LibraryModule.h"
#include "log/LoggerState.h"
#include "platform/Environment.h"
#include "platform/FolderAccess.h"
#include "platform/LibraryFiles.h"

namespace ReZididAzi::detail {
namespace {

bool FileExists(const std::string& path) {
  // The error_code overload turns a failed lookup into false instead of an exception. A folder
  // counts as existing too, so true does not mean that the path can be read as a file.
  std::error_code error;
  return !path.empty() && std::filesystem::exists(std::filesystem::u8path(path), error);
}

std::string FolderOf(const std::string& file) {
  // "logs/app.log" gives "logs"; a bare "app.log" has no parent, and "." keeps later folder tests
  // on the current folder instead of an empty path.
  const std::filesystem::path folder = std::filesystem::u8path(file).parent_path();
  return folder.empty() ? "." : folder.u8string();
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

std::string ToUtf8(const std::wstring& text) {
  return String(text.c_str()).GetAscii();
}

// Reads a file for its findings alone; true when it could be read. `error`
// gets the reason only when it could not: the reader's notice of a file that
// changed while it was read is no failure.
bool Examine(const std::string& path, LogStatus& status, std::string& error) {
  // The properties are dropped on return, while the findings go straight into `status`, so they
  // stay there even when the reading fails later on.
  PropertySet ignored;
  std::string said;
  if (ReadConfigurationFile(path, ignored, status.findings, said)) return true;
  error = said;
  return false;
}

void NoteUnreadable(const std::string& path, const std::string& error, LogStatus& status) {
  status.findings.push_back(LogFinding{LogFindingKind::FileUnreadable, path, 0, "", error, ""});
}

bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t';
}

bool SameNoCase(std::wstring_view a, std::wstring_view b) {
  // Equal lengths are needed before the loop, which indexes `b` with the positions of `a`.
  // Characters are compared one to one after towupper, so the C locale decides what counts as the
  // same letter beyond ASCII.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  }
  return true;
}

bool IsDigit(wchar_t c) {
  return c >= L'0' && c <= L'9';
}

// Digits from `at`; false when there are none or too many to mean a size.
bool ReadDigits(std::wstring_view text, std::size_t& at, long long& number) {
  // `at` is left on the first character that is not a digit, so the caller can go on from there;
  // `start` tells "no digits" from "some digits".
  const std::size_t start = at;
  number = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    number = number * 10 + (text[at] - L'0');
    // Tested after each digit, so the next multiplication by 10 starts from at most 2^40 and stays
    // within a long long however many digits follow.
    if (number > (1LL << 40)) return false;
  }
  return at > start;
}

// What a writer of a size means: a number of bytes, or of KB, MB or GB.
bool ParseSize(std::wstring_view text, long long& bytes) {
  // "10 KB" gives number 10, skips the blank, takes unit 1024 and sets `bytes` to 10240. On false
  // `bytes` is left as it was.
  text = TrimBlanks(text);
  std::size_t at = 0;
  long long number = 0;
  if (!ReadDigits(text, at, number)) return false;
  while (at < text.size() && IsBlank(text[at])) ++at;
  long long unit = 1;
  if (at < text.size()) {
    // What follows the number must be exactly two characters ending in B, in either case: "10mb"
    // passes, while "10K" and "10 KiB" do not.
    if (text.size() - at != 2 || std::towupper(text[at + 1]) != L'B') return false;
    switch (std::towupper(text[at])) {
      case L'K':
        unit = 1024;
        break;
      case L'M':
        unit = 1024 * 1024;
        break;
      case L'G':
        unit = 1024 * 1024 * 1024;
        break;
      default:
        return false;
    }
  }
  bytes = number * unit;
  return true;
}

// A whole number that fits an int, with an optional sign.
bool ParseInteger(std::wstring_view text, long long& value) {
  text = TrimBlanks(text);
  // The sign is noted before it is cut off, since ReadDigits takes digits only. "-5" gives -5 and
  // "+7" gives 7, but "- 5" fails on the blank. `value` is overwritten even when the result is
  // false, so callers may use it only after true.
  const bool negative = !text.empty() && text.front() == L'-';
  if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) text.remove_prefix(1);
  std::size_t at = 0;
  if (!ReadDigits(text, at, value) || at != text.size() || value > 2147483647LL) return false;
  if (negative) value = -value;
  return true;
}

// Hands each value to log4cxx's own readers and notes where the outcome differs from the text. It
// keeps references, so the api, properties and status must outlive it. mOut is shared by all
// checks and overwritten by each Read, so an answer has to be used before the next one is asked
// for.
class ValueChecker {
 public:
  ValueChecker(const Log4cxxApi& api, const PropertySet& properties, LogStatus& status)
      : mApi(api), mProperties(properties), mStatus(status) {}

  void Check(const std::wstring& key, const std::wstring& value) {
    switch (KindOfKey(key)) {
      case OptionKind::LoggerList:
        CheckLoggerLevel(key, value);
        break;
      case OptionKind::Threshold:
        CheckLevel(Log4cxxReading::Threshold, key, value);
        break;
      case OptionKind::RepositoryThreshold:
        CheckLevel(Log4cxxReading::RepositoryThreshold, key, value);
        break;
      case OptionKind::Size:
        CheckNumber(Log4cxxReading::Size, key, value);
        break;
      case OptionKind::Integer:
        CheckNumber(Log4cxxReading::Integer, key, value);
        break;
      case OptionKind::Boolean:
        if (!Read(Log4cxxReading::Boolean, value)) {
          Note(LogFindingKind::ValueMisread, key, ToUtf8(value),
               "it is neither true nor false to log4cxx, so the option keeps its default");
        }
        break;
      case OptionKind::Encoding:
        if (!Read(Log4cxxReading::Encoding, value)) {
          Note(LogFindingKind::ValueMisread, key, ToUtf8(value),
               "log4cxx knows no such encoding and writes through the C locale");
        }
        break;
      case OptionKind::Target:
        CheckTarget(key, value);
        break;
      case OptionKind::AppenderClass:
        CheckClass(Log4cxxReading::AppenderClass, key, value);
        break;
      case OptionKind::LayoutClass:
        CheckClass(Log4cxxReading::LayoutClass, key, value);
        break;
      case OptionKind::RollingPolicyClass:
        // CheckPattern takes the policy's name from mOut, so it must directly follow the
        // successful CheckClass, with no other Read between them.
        if (CheckClass(Log4cxxReading::RollingPolicyClass, key, value)) CheckPattern(key);
        break;
      case OptionKind::TriggeringPolicyClass:
        CheckClass(Log4cxxReading::TriggeringPolicyClass, key, value);
        break;
      // File paths and file patterns end here as well: they are judged in AskLog4cxx, from the
      // files that the appenders report.
      default:
        break;
    }
  }

 private:
  bool Read(Log4cxxReading reading, const std::wstring& value) {
    // Emptied first, so that a reading which writes nothing cannot leave the previous value's
    // answer to be quoted in this one's finding.
    mOut[0] = '\0';
    return mApi.readOption(reading, value.c_str(), mOut, sizeof mOut);
  }

  void Note(LogFindingKind kind, const std::wstring& key, std::string text, std::string reading) {
    // The line is looked up by key, so `key` must be spelled as in the properties for the finding
    // to point at the right place.
    mStatus.findings.push_back(LogFinding{kind, mStatus.configPath, mProperties.Line(key),
                                          ToUtf8(key), std::move(text), std::move(reading)});
  }

  // The first part of the value, before its first ',', is a level unless
  // the value begins with ','.
  void CheckLoggerLevel(const std::wstring& key, const std::wstring& value) {
    if (value.empty() || value.front() == L',') return;
    // As log4cxx reads it: a tab around the level is part of it.
    const std::wstring level(TrimSpaces(std::wstring_view(value).substr(0, value.find(L','))));
    // These two words ask for no level of the logger's own. They are accepted here without asking
    // log4cxx, except on the root, which has no parent to inherit from.
    if (SameNoCase(level, L"INHERITED") || SameNoCase(level, L"NULL")) {
      const bool root = SameText(key, L"log4j.rootLogger") || SameText(key, L"log4j.rootCategory");
      if (root) {
        Note(LogFindingKind::LevelUnknown, key, ToUtf8(level),
             "the level the root had, since the root cannot be set to null");
      }
      return;
    }
    CheckLevel(Log4cxxReading::LoggerLevel, key, level);
  }

  void CheckLevel(Log4cxxReading reading, const std::wstring& key, const std::wstring& level) {
    // log4cxx gets the level untrimmed, because blanks may change its reading; only the text shown
    // in the finding is trimmed. After a failed Read, mOut holds the level used instead, which the
    // report prints after "log4cxx uses".
    if (!Read(reading, level)) {
      Note(LogFindingKind::LevelUnknown, key, ToUtf8(std::wstring(TrimSpaces(level))), mOut);
    }
  }

  void CheckNumber(Log4cxxReading reading, const std::wstring& key, const std::wstring& value) {
    // The result of Read is not needed: the number in mOut is compared with what the text means.
    // For a size of "10 KB" the meaning is 10240, so an answer of 10 would be noted as "log4cxx
    // reads 10 bytes".
    Read(reading, value);
    const long long read = std::atoll(mOut);
    long long meant = 0;
    const bool size = reading == Log4cxxReading::Size;
    // A value that the parser cannot make sense of is noted whatever log4cxx read, since there is
    // no meaning to compare with. `meant` is looked at only after the parser returned true.
    if ((size ? ParseSize(value, meant) : ParseInteger(value, meant)) && meant == read) return;
    Note(LogFindingKind::ValueMisread, key, ToUtf8(value),
         "log4cxx reads " + std::string(mOut) + (size ? " bytes" : ""));
  }

  // A console appender writes to System.out unless told System.err.
  void CheckTarget(const std::wstring& key, const std::wstring& value) {
    const std::wstring_view target = TrimSpaces(value);
    if (SameNoCase(target, L"System.out") || SameNoCase(target, L"System.err")) return;
    Note(LogFindingKind::ValueMisread, key, ToUtf8(value),
         "log4cxx knows System.out and System.err, and writes to System.out");
  }

  // True when log4cxx can make the class; mOut then names it.
  bool CheckClass(Log4cxxReading reading, const std::wstring& key, const std::wstring& value) {
    if (Read(reading, value)) return true;
    // After a failure mOut carries the reason instead of a class name, and the report prints it
    // behind the class.
    Note(LogFindingKind::ClassUnknown, key, ToUtf8(std::wstring(TrimSpaces(value))), mOut);
    return false;
  }

  // log4cxx's two rolling policies throw when they start without a
  // FileNamePattern, and log4cxx then applies nothing of the file.
  void CheckPattern(const std::wstring& policyKey) {
    const std::string policy = mOut;
    // These are the names log4cxx gave in mOut, not the text of the property, so it does not
    // matter how the configuration spelled the class. Policies with other names are not examined.
    if (policy != "FixedWindowRollingPolicy" && policy != "TimeBasedRollingPolicy") return;
    // The dot limits the search to options of this policy: a longer key that merely starts with
    // the same letters does not match.
    const std::wstring prefix = policyKey + L".";
    for (const auto& [key, value] : mProperties.Entries()) {
      // BeginsWith has to be tested first: substr throws for a key shorter than the prefix, and
      // the policy's own key is one character shorter. Only the option's presence counts, not its
      // value.
      if (BeginsWith(key, prefix) &&
          SameNoCase(std::wstring_view(key).substr(prefix.size()), L"FileNamePattern")) {
        return;
      }
    }
    Note(LogFindingKind::PolicyWithoutPattern, policyKey, policy, "");
  }

  const Log4cxxApi& mApi;
  const PropertySet& mProperties;
  LogStatus& mStatus;
  char mOut[1024] = {};
};

// Owned copies of what log4cxx reports about one appender on one logger, so that nothing depends
// on the callback's pointers once it has returned.
struct AppenderFacts {
  bool root = true;
  std::string logger;
  std::string name;
  std::string className;
  // True together with an empty `file` means a file appender that was given no path; false means
  // an appender that reports no file at all.
  bool isFile = false;
  std::string file;
  bool append = true;
  bool layoutMissing = false;
  bool outputMissing = false;
};

std::vector<AppenderFacts> DescribeAppenders(const Log4cxxApi& api) {
  std::vector<AppenderFacts> all;
  // The lambda captures nothing, so the vector travels through the api as the untyped context and
  // is cast back below. The cast must name the same type as the pointer handed to
  // describeAppenders.
  const auto onAppender = [](void* context, const Log4cxxAppenderFacts& facts) {
    AppenderFacts copy;
    // A null logger stands for the root; `logger` is then left empty.
    copy.root = facts.logger == nullptr;
    copy.logger = facts.logger != nullptr ? facts.logger : "";
    copy.name = facts.name;
    copy.className = facts.className;
    copy.isFile = facts.file != nullptr;
    copy.file = facts.file != nullptr ? facts.file : "";
    copy.append = facts.append;
    copy.layoutMissing = facts.layoutMissing;
    copy.outputMissing = facts.outputMissing;
    static_cast<std::vector<AppenderFacts>*>(context)->push_back(copy);
  };
  char error[256] = {};
  // A failure may come after some appenders were already added. The list is emptied, so that
  // callers get a full account or none.
  if (!api.describeAppenders(&all, onAppender, error, sizeof error)) all.clear();
  return all;
}

bool IsRolling(const std::string& className) {
  // A case-sensitive search within the name: "RollingFileAppender" and "DailyRollingFileAppender"
  // match, "FileAppender" does not.
  return className.find("Rolling") != std::string::npos;
}

// How near an option of an appender is to holding the file that log4cxx
// opens: its File, a policy's ActiveFileName, its FileNamePattern; 0 for
// none.
int FileOptionRank(const std::wstring& key) {
  switch (KindOfKey(key)) {
    case OptionKind::FilePath:
      return 3;
    case OptionKind::FilePattern: {
      // The last part of the key is the option: "log4j.appender.A.rollingPolicy.ActiveFileName"
      // gives "ActiveFileName". A key without a dot is taken whole, because npos + 1 wraps to 0.
      const std::wstring_view option = std::wstring_view(key).substr(key.rfind(L'.') + 1);
      return SameNoCase(option, L"ActiveFileName") ? 2 : 1;
    }
    default:
      return 0;
  }
}

// The option that holds an appender's file: the one its copy was made from;
// outside a diagnosis the nearest file option of the appender; the class's
// key when it has none.
std::wstring FileKey(const AppenderFacts& facts, const DiagnosisCopy& copy,
                     const PropertySet& properties, const std::wstring& appenderKey) {
  std::wstring key = copy.KeyOf(facts.file);
  if (!key.empty()) return key;
  // With the dot, appender "A" does not pick up the options of an appender "A2".
  const std::wstring prefix = appenderKey + L".";
  int best = 0;
  for (const auto& [option, value] : properties.Entries()) {
    if (!BeginsWith(option, prefix)) continue;
    const int rank = FileOptionRank(option);
    // Strictly greater, so the first of equally ranked options stays. An appender with a
    // FileNamePattern (1) and an ActiveFileName (2) is pointed at the latter, in whichever order
    // they stand.
    if (rank > best) {
      best = rank;
      key = option;
    }
  }
  return best == 0 ? appenderKey : key;
}

// Findings about the appender as a whole point at its class's line, those
// about its file at the line of the option that holds the path.
void NoteAppenderProblems(const AppenderFacts& facts, const LogAppenderStatus& appender,
                          const std::string& problem, const DiagnosisCopy& copy,
                          const PropertySet& properties, LogStatus& status) {
  const std::wstring key =
      std::wstring(L"log4j.appender.") + String(facts.name.c_str()).GetUnicode();
  // Serves as the pattern for the findings below, which change the kind and, for a file problem,
  // the place. The text stays the appender's name, which the report relies on.
  LogFinding finding{LogFindingKind::AppenderWithoutFile,
                     status.configPath,
                     properties.Line(key),
                     ToUtf8(key),
                     facts.name,
                     ""};
  // A missing file hides a missing layout, so one appender gets at most one finding of this pair.
  const bool withoutFile = facts.isFile && appender.file.empty();
  // A layout option of a class log4cxx refused is named where it stands.
  const bool withoutLayout = facts.layoutMissing && properties.Find(key + L".layout") == nullptr;
  if (withoutFile) {
    status.findings.push_back(finding);
  } else if (withoutLayout) {
    finding.kind = LogFindingKind::AppenderWithoutLayout;
    status.findings.push_back(finding);
  }
  if (!problem.empty()) {
    const std::wstring fileKey = FileKey(facts, copy, properties, key);
    // A copy, because this finding has its own line and key, and may come on top of the one for a
    // missing layout.
    LogFinding unusable = finding;
    unusable.kind = LogFindingKind::AppenderFileUnusable;
    unusable.line = properties.Line(fileKey);
    unusable.key = ToUtf8(fileKey);
    unusable.log4cxxReading = problem;
    status.findings.push_back(unusable);
  } else if (facts.outputMissing && !withoutFile && !facts.layoutMissing) {
    // Reached only if no file problem was found and neither the file nor the layout is missing, as
    // either of those already explains why there is no output.
    finding.kind = LogFindingKind::AppenderWithoutOutput;
    status.findings.push_back(finding);
  }
}

// Each appender that a logger's value names and log4cxx did not create.
void NoteAppendersNotCreated(const PropertySet& properties, const std::set<std::string>& created,
                             LogStatus& status) {
  for (const auto& [key, value] : properties.Entries()) {
    if (KindOfKey(key) != OptionKind::LoggerList) continue;
    // Despite its name, RootAppenderNames is used on the value of every logger, not just the
    // root's. An appender named by two loggers and never created gives two findings, each at its
    // own line.
    for (const std::wstring& name : RootAppenderNames(value)) {
      const std::string utf8 = ToUtf8(name);
      if (created.count(utf8) != 0) continue;
      status.findings.push_back(LogFinding{LogFindingKind::AppenderNotCreated, status.configPath,
                                           properties.Line(key), ToUtf8(key), utf8, ""});
    }
  }
}

// A link that leads nowhere: log4cxx opens through it and makes the folders
// of the path it was given, never those of the link's target.
void CheckDanglingLink(const std::filesystem::path& link, std::string& state,
                       std::string& problem) {
  namespace fs = std::filesystem;
  // Ends the walk when links point at each other, which would otherwise go on for ever.
  constexpr int kMostLinks = 40;
  std::error_code error;
  fs::path target = link;
  for (int i = 0; i < kMostLinks && fs::is_symlink(fs::symlink_status(target, error)); ++i) {
    // A relative target counts from the folder of the link itself: "/var/log/app.log" linking to
    // "../data/app.log" is followed to "/var/log/../data/app.log".
    const fs::path next = fs::read_symlink(target, error);
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  // Still a link after the last step: a circle or too long a chain, so there is no final folder to
  // test.
  if (fs::is_symlink(fs::symlink_status(target, error))) {
    problem = state = "it is a link that never leads to a file";
    return;
  }
  const std::string file = target.u8string();
  const std::string folder = FolderOf(file);
  if (!fs::is_directory(fs::u8path(folder), error)) {
    problem = "it is a link to " + Quoted(file) + ", whose folder " + Quoted(folder) +
              " does not exist, so the file cannot be created";
  } else if (!platform::CanWriteInFolder(folder)) {
    problem = "it is a link to " + Quoted(file) + ", whose folder " + Quoted(folder) +
              " cannot be written to, so the file cannot be created";
  }
  state = problem.empty() ? "it is a link to " + Quoted(file) + ", which log4cxx creates" : problem;
}

// A diagnosis turned every record off in log4cxx itself: its threshold is
// the one the real value would have set.
void AskThreshold(const Log4cxxApi& api, const PropertySet& properties, const DiagnosisCopy& copy,
                  LogStatus& status) {
  char level[64] = {};
  // While a diagnosis is active log4cxx would answer with the diagnosis's own threshold, so it
  // must not be asked here.
  if (copy.Active()) {
    status.threshold = copy.Threshold();
  } else if (api.repositoryThreshold(level, sizeof level)) {
    status.threshold = level;
  }
  if (status.threshold != "OFF") return;
  const std::wstring key = L"log4j.threshold";
  // The key is named only if the file has it; otherwise the finding would quote an option that
  // nobody can find there.
  const bool inFile = properties.Find(key) != nullptr;
  status.findings.push_back(LogFinding{LogFindingKind::ThresholdOff, status.configPath,
                                       properties.Line(key), inFile ? ToUtf8(key) : "",
                                       status.threshold, ""});
}

}  // namespace

void LocateConfiguration(LogStatus& status) {
  // configSource, configPath and propertyCount are not reset here; a caller that reuses a status
  // must set them itself, as ExamineUnappliedConfiguration does.
  status.findings.clear();
  status.rootLevel.clear();
  status.threshold.clear();
  status.rootAppenders.clear();
  status.loggerAppenders.clear();
  status.qvLogConfigError.clear();
  status.defaultConfigError.clear();
  std::string variable;
  // Set and present are kept apart: a variable that names no existing file is set but not present,
  // and the report can then show the wrong value.
  status.qvLogConfigSet = platform::ReadEnvironmentVariable("QV_LOG_CONFIG", variable);
  status.qvLogConfigValue = variable;
  status.qvLogConfigPresent = FileExists(status.qvLogConfigValue);
  const std::string folder = LibraryFolder();
  // An unknown library folder leaves the path empty instead of making one relative to the current
  // folder; FileExists then says false.
  status.defaultConfigPath = folder.empty() ? "" : folder + platform::kDefaultConfigurationSubpath;
  status.defaultConfigPresent = FileExists(status.defaultConfigPath);
}

void ExamineUnappliedConfiguration(LogStatus& status) {
  LocateConfiguration(status);
  status.configSource = "none";
  status.configPath.clear();
  status.propertyCount = 0;
  if (status.qvLogConfigPresent) {
    // The first file that can be read ends the search. If this one cannot, that is noted and the
    // default file is tried, so two unreadable files leave two findings.
    if (Examine(status.qvLogConfigValue, status, status.qvLogConfigError)) return;
    NoteUnreadable(status.qvLogConfigValue, status.qvLogConfigError, status);
  }
  if (status.defaultConfigPresent &&
      !Examine(status.defaultConfigPath, status, status.defaultConfigError)) {
    NoteUnreadable(status.defaultConfigPath, status.defaultConfigError, status);
  }
}

void CheckValues(const Log4cxxApi& api, const PropertySet& properties, LogStatus& status) {
  ValueChecker checker(api, properties, status);
  for (const auto& [key, value] : properties.Entries()) checker.Check(key, value);
}

void CheckLogFile(const std::string& file, bool rolling, std::string& state, std::string& problem) {
  namespace fs = std::filesystem;
  problem.clear();
  std::error_code error;
  const fs::path path = fs::u8path(file);
  const fs::file_status found = fs::status(path, error);
  const std::string folder = FolderOf(file);
  // Folders and pipes are settled first, because both also count as existing and would otherwise
  // reach the test for writing below.
  if (fs::is_directory(found)) {
    problem = state = "it is a folder";
    return;
  }
  // Opening a pipe for writing waits for a reader, and the program with it.
  if (fs::is_fifo(found)) {
    problem = state =
        "it is a named pipe: a program that starts logging waits until something reads from it";
    return;
  }
  // status follows links and symlink_status does not, so "does not exist" from one and "is a link"
  // from the other mean a link whose target is missing.
  if (!fs::exists(found) && fs::is_symlink(fs::symlink_status(path, error))) {
    CheckDanglingLink(path, state, problem);
    return;
  }
  if (fs::exists(found)) {
    if (!platform::CanWriteFile(file)) {
      problem = "it cannot be opened for writing";
    } else if (rolling && !platform::CanWriteInFolder(folder)) {
      problem =
          "its folder " + Quoted(folder) + " cannot be written to, so it is never rolled over";
    }
    state = problem.empty() ? "the file exists and can be written to" : problem;
    return;
  }
  // log4cxx makes the folders that are missing.
  fs::path existing = fs::u8path(folder);
  while (!existing.empty() && !fs::exists(existing, error)) existing = existing.parent_path();
  // Reached with a relative folder such as "a/b" of which no part exists: the climb goes to "a",
  // then to the empty path, which stands for the current folder.
  if (existing.empty()) existing = ".";
  const std::string nearest = existing.u8string();
  // The climb stops at anything that exists, which may be a plain file: with a file named "logs",
  // the path "logs/app.log" ends here.
  if (!fs::is_directory(existing, error)) {
    problem = Quoted(nearest) + " is not a folder, so the file cannot be created";
  } else if (!platform::CanWriteInFolder(nearest)) {
    problem = "folder " + Quoted(nearest) + " cannot be written to, so the file cannot be created";
  }
  if (!problem.empty()) {
    state = problem;
  } else if (nearest == folder) {
    // The climb did not move, so the folder is there and only the file is missing.
    state = "the file does not exist yet; log4cxx creates it";
  } else {
    state = "its folder " + Quoted(folder) + " does not exist yet; log4cxx creates it";
  }
}

void AskLog4cxx(const Log4cxxApi& api, const PropertySet& properties, const DiagnosisCopy& copy,
                LogStatus& status) {
  // The lists are appended to below, so a status used before would keep old appenders. The
  // findings are left alone, as those from reading and checking the values are still wanted.
  status.rootLevel.clear();
  status.threshold.clear();
  status.rootAppenders.clear();
  status.loggerAppenders.clear();
  const auto onLevel = [](void* context, const char* level) {
    static_cast<LogStatus*>(context)->rootLevel = level;
  };
  // The root's appenders are skipped here because DescribeAppenders reports them again, along with
  // those of the other loggers and with more facts.
  const auto ignore = [](void*, const char*, const char*, const char*) {};
  char error[256] = {};
  // Without an answer about the root nothing more is asked, so a failed query does not make every
  // named appender look as if it had not been created.
  if (!api.describeRoot(&status, onLevel, ignore, error, sizeof error)) return;
  AskThreshold(api, properties, copy, status);

  std::set<std::string> created;
  std::set<std::string> examined;
  for (const AppenderFacts& facts : DescribeAppenders(api)) {
    LogAppenderStatus appender;
    appender.name = facts.name;
    appender.className = facts.className;
    appender.logger = facts.logger;
    appender.append = facts.append;
    std::string problem;
    if (facts.isFile && !facts.file.empty()) {
      // The tests must concern the file that the configuration names, not the copy a diagnosis
      // writes to. FileKey still needs the path log4cxx reported, so `facts` is left unchanged.
      appender.file = copy.RealFile(facts.file);
      appender.folderWritable = platform::CanWriteInFolder(FolderOf(appender.file));
      CheckLogFile(appender.file, IsRolling(facts.className), appender.fileState, problem);
    }
    (facts.root ? status.rootAppenders : status.loggerAppenders).push_back(appender);
    created.insert(facts.name);
    // An appender of several loggers is one object.
    if (examined.insert(facts.name).second) {
      // The status lists the appender under each of its loggers, but its problems are noted only
      // once for each name.
      NoteAppenderProblems(facts, appender, problem, copy, properties, status);
    }
  }
  NoteAppendersNotCreated(properties, created, status);
}

}  // namespace ReZididAzi::detail
