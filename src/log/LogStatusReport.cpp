// The report that `rztool doctor` prints about the logging state.
#include <ReZididAzi/LogStatus.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ReZididAzi {
namespace {

const char* YesNo(bool value) {
  return value ? "yes" : "no";
}

// One row: the name padded to 16 columns, a blank, the value.
void Row(std::string& out, const char* name, const std::string& value) {
  out += name;
  // "log4cxx" has 7 characters and gets 9 blanks plus the one below, so values start in column 18.
  // A name of 16 or more gets just the one blank and is never cut.
  const std::size_t length = std::char_traits<char>::length(name);
  if (length < 16) out.append(16 - length, ' ');
  out += ' ';
  out += value;
  out += '\n';
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

void ReportLog4cxx(std::string& out, const LogStatus& status) {
  Row(out, "log4cxx", status.log4cxxPath.empty() ? "(no library folder)" : status.log4cxxPath);
  Row(out, "  found", YesNo(status.log4cxxFound));
  Row(out, "  loaded", YesNo(status.log4cxxLoaded));
  Row(out, "binding", status.bindingPath.empty() ? "(not tried)" : status.bindingPath);
  Row(out, "  bound", YesNo(status.bindingLoaded));
  if (!status.loadError.empty()) Row(out, "  why", status.loadError);
  // Can follow a "why" row with the load error; the two are independent, so both may appear.
  if (!status.log4cxxFound) Row(out, "  why", "nothing at the fixed place: logging stays off");
}

// "present", "missing", or why a present file cannot be read.
std::string Presence(bool present, const std::string& error, const char* presentText,
                     const char* missingText) {
  // Being missing goes before the error, so an error text matters only for a file that is there.
  if (!present) return missingText;
  return error.empty() ? presentText : "(cannot be read: " + error + ")";
}

void ReportConfiguration(std::string& out, const LogStatus& status) {
  if (status.qvLogConfigSet) {
    // The quotes make an empty or blank value visible: a variable set to nothing shows as ""
    // followed by "(no such file)".
    Row(out, "QV_LOG_CONFIG",
        Quoted(status.qvLogConfigValue) + " " +
            Presence(status.qvLogConfigPresent, status.qvLogConfigError, "(file present)",
                     "(no such file)"));
  } else {
    Row(out, "QV_LOG_CONFIG", "not set");
  }
  // The path is empty if the library folder is unknown; the row is then left out, since there is
  // no place to name.
  if (!status.defaultConfigPath.empty()) {
    Row(out, "default file",
        status.defaultConfigPath + " " +
            Presence(status.defaultConfigPresent, status.defaultConfigError, "(present)",
                     "(missing)"));
  }
  std::string chosen = status.configSource;
  if (!status.configPath.empty()) chosen += ": " + status.configPath;
  // With "none" the reason is added: log4cxx was loaded but found no file it could use, or it was
  // not loaded and no file was applied. Otherwise the row reads as the source, a colon and the
  // path.
  if (status.configSource == "none") {
    chosen += status.log4cxxLoaded ? " (no usable configuration file)" : " (log4cxx not loaded)";
  }
  Row(out, "configuration", chosen);
  Row(out, "properties", std::to_string(status.propertyCount));
  if (!status.configureError.empty()) Row(out, "  refused", status.configureError);
}

void ReportAppender(std::string& out, const LogAppenderStatus& appender) {
  Row(out, "  appender", appender.name + " (" + appender.className + ")");
  // Without a file there is no state to show, and Append means nothing.
  if (appender.file.empty()) return;
  std::string state = appender.fileState;
  if (!appender.append) state += "; Append=false empties it each time a program starts logging";
  Row(out, "    file", Quoted(appender.file) + " (" + state + ")");
}

void ReportRoot(std::string& out, const LogStatus& status) {
  // AskLog4cxx clears the level before it asks, so an empty one means that there is no answer. The
  // threshold and the appenders are then left out too.
  if (status.rootLevel.empty()) {
    Row(out, "root logger", "(not asked: no configuration applied)");
    return;
  }
  // ALL drops nothing, so it gets no row.
  if (!status.threshold.empty() && status.threshold != "ALL") {
    // WARN makes the row end in "drops every record below WARN, whatever a logger's level"; with
    // OFF the sentence stops at "every record", as no level is left to except.
    const std::string dropped = status.threshold == "OFF"
                                    ? ""
                                    : " below " + status.threshold + ", whatever a logger's level";
    Row(out, "threshold",
        status.threshold + " (log4j.threshold): log4cxx drops every record" + dropped);
  }
  Row(out, "root logger",
      "level " + status.rootLevel + ", " + std::to_string(status.rootAppenders.size()) +
          " appender(s)");
  for (const LogAppenderStatus& appender : status.rootAppenders) {
    ReportAppender(out, appender);
  }
  std::string logger;
  for (const LogAppenderStatus& appender : status.loggerAppenders) {
    // A heading is printed whenever the logger differs from the one before, so appenders of one
    // logger must stand together in the list; otherwise its heading comes again.
    if (appender.logger != logger) Row(out, "logger", appender.logger);
    logger = appender.logger;
    ReportAppender(out, appender);
  }
}

std::string Where(const LogFinding& finding) {
  std::string where = finding.file;
  if (finding.line != 0) where += ":" + std::to_string(finding.line);
  return where.empty() ? "" : where + ": ";
}

// One line a finding, in the words the README's list uses.
std::string Describe(const LogFinding& finding) {
  using Kind = LogFindingKind;
  const std::string key = Quoted(finding.key);
  const std::string text = Quoted(finding.text);
  // Each kind uses the fields in its own way: log4cxxReading is the level used instead for
  // LevelUnknown, but the reason for ClassUnknown. Whoever adds a finding must fill the fields
  // that its sentence quotes. With no default label, compilers can warn when a new kind has no
  // sentence.
  switch (finding.kind) {
    case Kind::EmptyReference:
      return "$(" + finding.text + ") in the value of " + key + " expanded to nothing" +
             (finding.log4cxxReading.empty()
                  ? ""
                  : "; log4cxx's own reader would take " + finding.log4cxxReading +
                        ", but references are read from the environment only");
    case Kind::BlankInKey:
      return "key " + key + " has blanks around it, which log4cxx keeps";
    case Kind::KeyOutsideLog4j:
      return "key " + key + " does not begin with \"log4j.\", log4cxx ignores it";
    case Kind::CutByComment:
      return "'#' cut the line short (" + key + "), dropping " + text;
    case Kind::LineIgnored:
      return "line " + key + " ignored: " + finding.text;
    case Kind::AppenderNotCreated:
      return key + " names appender " + text + ", which log4cxx did not create";
    case Kind::FileUnreadable:
      return "cannot be read: " + finding.text;
    case Kind::ByteOrderMark:
      return "the file begins with a UTF-8 byte-order mark: skipped here, but log4cxx's own "
             "reader would make it part of the first key";
    case Kind::BlankInValue:
      return "value " + text + " of " + key + " has blanks around it, which log4cxx keeps";
    case Kind::ReadDifferently:
      return "read here as " + finding.text + ", but log4cxx's own reader would read " +
             finding.log4cxxReading;
    case Kind::LevelUnknown:
      return "level " + text + " of " + key +
             " is not one of log4cxx's (ALL, TRACE, DEBUG, INFO, WARN, ERROR, FATAL, OFF); "
             "log4cxx uses " +
             finding.log4cxxReading;
    case Kind::ValueMisread:
      return "value " + text + " of " + key + " is not read as written: " + finding.log4cxxReading;
    case Kind::ClassUnknown:
      return "class " + text + " of " + key +
             " is not one log4cxx can make: " + finding.log4cxxReading;
    case Kind::AppenderWithoutFile:
      return "appender " + text + " has no File: log4cxx opens nothing and drops its records";
    case Kind::AppenderWithoutLayout:
      return "appender " + text + " has no layout: it writes nothing";
    case Kind::AppenderWithoutOutput:
      return "appender " + text + " has nothing to write to: log4cxx could not open its output";
    case Kind::AppenderFileUnusable:
      return "appender " + text + " cannot write its file: " + finding.log4cxxReading;
    case Kind::PolicyWithoutPattern:
      return "rolling policy " + text + " of " + key +
             " has no FileNamePattern: log4cxx refuses the whole configuration";
    case Kind::ThresholdOff:
      return "log4j.threshold is OFF: log4cxx drops every record, whatever the loggers' levels";
  }
  // Reached only by a value outside the cases above; its bare text is still better than an empty
  // row.
  return finding.text;
}

bool IsAboutAnAppender(LogFindingKind kind) {
  using Kind = LogFindingKind;
  // The kinds listed here carry the appender's name in `text`, and LoggingLine builds its reason
  // from that. A kind whose text is something else, such as the policy's name in
  // PolicyWithoutPattern, must stay out.
  return kind == Kind::AppenderNotCreated || kind == Kind::AppenderWithoutFile ||
         kind == Kind::AppenderWithoutLayout || kind == Kind::AppenderWithoutOutput ||
         kind == Kind::AppenderFileUnusable;
}

std::string WhyOff(const LogStatus& status) {
  // The tests follow the steps of the start, and the first one that failed is named, because the
  // later ones fail as a consequence of it.
  if (!status.log4cxxFound) return "log4cxx is not at its fixed place";
  if (!status.log4cxxLoaded) return "log4cxx could not be loaded";
  if (!status.bindingLoaded) return "the binding could not be bound to log4cxx";
  if (status.configSource == "none") {
    const bool unreadable = !status.qvLogConfigError.empty() || !status.defaultConfigError.empty();
    return unreadable ? "the configuration file cannot be read" : "there is no configuration file";
  }
  if (!status.configureError.empty()) return "log4cxx refused the configuration";
  return "the start did not complete";
}

// Agrees with the verdict: "on" only when nothing stands in the way.
std::string LoggingLine(const LogStatus& status, bool healthy) {
  if (!status.loggingOn) return "off: " + WhyOff(status);
  if (healthy) return "on";
  // There is at least one reason when this point is reached: logging is on but not healthy, so
  // either the root has no appender or there is a finding, and each finding adds a reason or
  // raises the count.
  std::vector<std::string> reasons;
  if (!status.configureError.empty()) {
    reasons.push_back("the configuration was not applied (" + status.configureError + ")");
  }
  if (status.rootAppenders.empty()) reasons.push_back("the root logger has no appender");
  std::size_t others = 0;
  for (const LogFinding& finding : status.findings) {
    if (finding.kind == LogFindingKind::ThresholdOff) {
      // Told in its own words, and therefore not counted among the other findings as well.
      reasons.push_back("log4j.threshold OFF drops every record");
      continue;
    }
    if (!IsAboutAnAppender(finding.kind)) {
      ++others;
      continue;
    }
    const std::string reason = "appender " + Quoted(finding.text) + " writes nothing";
    // One appender can have several findings, such as a missing layout and an unusable file; the
    // sentence about it appears once.
    if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end()) {
      reasons.push_back(reason);
    }
  }
  if (others != 0) {
    reasons.push_back(std::to_string(others) + " finding(s) in the configuration");
  }
  // Two reasons give, for example, "on, but the root logger has no appender; 2 finding(s) in the
  // configuration".
  std::string line = "on, but";
  for (std::size_t i = 0; i < reasons.size(); ++i) line += (i == 0 ? " " : "; ") + reasons[i];
  return line;
}

void ReportFindings(std::string& out, const LogStatus& status) {
  for (const LogFinding& finding : status.findings) {
    Row(out, "finding", Where(finding) + Describe(finding));
  }
  // Derived here and not stored in status.findings. It is held back while logging is off, when an
  // empty list only means that nothing was started.
  if (status.loggingOn && status.rootAppenders.empty()) {
    Row(out, "finding", "the root logger has no appender: records go nowhere");
  }
}

}  // namespace

std::string FormatLogStatus(const LogStatus& status) {
  // Worked out once and used for both the logging row and the verdict, so the two cannot
  // contradict each other.
  const bool healthy = IsLogHealthy(status);
  std::string out;
  Row(out, "library folder", status.libraryFolder.empty() ? "(unknown)" : status.libraryFolder);
  ReportLog4cxx(out, status);
  ReportConfiguration(out, status);
  ReportRoot(out, status);
  Row(out, "system line", status.systemLine.empty() ? "(none)" : Quoted(status.systemLine));
  Row(out, "logging", LoggingLine(status, healthy));
  ReportFindings(out, status);
  Row(out, "verdict",
      healthy ? "ok" : "logging will not work as configured (see README: Logging does not appear)");
  return out;
}

bool IsLogHealthy(const LogStatus& status) {
  // A single finding of whatever kind is enough for false, even one about blanks around a value,
  // so a new kind of finding also changes the verdict.
  return status.loggingOn && !status.rootAppenders.empty() && status.findings.empty();
}

}  // namespace ReZididAzi
