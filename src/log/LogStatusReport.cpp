// The report that `rztool doctor` prints about the logging state.
#include <ReZididAzi/LogStatus.h>

#include <string>

namespace ReZididAzi {
namespace {

const char* YesNo(bool value) {
  return value ? "yes" : "no";
}

// One row: the name padded to 16 columns, a blank, the value.
void Row(std::string& out, const char* name, const std::string& value) {
  out += name;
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
  if (!status.log4cxxFound) Row(out, "  why", "nothing at the fixed place: logging stays off");
}

// "present", "missing", or why a present file cannot be read.
std::string Presence(bool present, const std::string& error, const char* presentText,
                     const char* missingText) {
  if (!present) return missingText;
  return error.empty() ? presentText : "(cannot be read: " + error + ")";
}

void ReportConfiguration(std::string& out, const LogStatus& status) {
  if (status.qvLogConfigSet) {
    Row(out, "QV_LOG_CONFIG",
        Quoted(status.qvLogConfigValue) + " " +
            Presence(status.qvLogConfigPresent, status.qvLogConfigError, "(file present)",
                     "(no such file)"));
  } else {
    Row(out, "QV_LOG_CONFIG", "not set");
  }
  if (!status.defaultConfigPath.empty()) {
    Row(out, "default file",
        status.defaultConfigPath + " " +
            Presence(status.defaultConfigPresent, status.defaultConfigError, "(present)",
                     "(missing)"));
  }
  std::string chosen = status.configSource;
  if (!status.configPath.empty()) chosen += ": " + status.configPath;
  if (status.configSource == "none") {
    chosen += status.log4cxxLoaded ? " (no usable configuration file)" : " (log4cxx not loaded)";
  }
  Row(out, "configuration", chosen);
  Row(out, "properties", std::to_string(status.propertyCount));
  if (!status.configureError.empty()) Row(out, "  refused", status.configureError);
}

void ReportRoot(std::string& out, const LogStatus& status) {
  if (status.rootLevel.empty()) {
    Row(out, "root logger", "(not asked: no configuration applied)");
    return;
  }
  Row(out, "root logger",
      "level " + status.rootLevel + ", " + std::to_string(status.rootAppenders.size()) +
          " appender(s)");
  for (const LogAppenderStatus& appender : status.rootAppenders) {
    Row(out, "  appender", appender.name + " (" + appender.className + ")");
    if (appender.file.empty()) continue;
    Row(out, "    file",
        appender.file +
            (appender.folderWritable ? " (folder writable)" : " (folder NOT writable)"));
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
  switch (finding.kind) {
    case Kind::EmptyReference:
      return "$(" + finding.text + ") in the value of " + key + " expanded to nothing";
    case Kind::BlankInKey:
      return "key " + key + " has blanks around it, which log4cxx keeps";
    case Kind::KeyOutsideLog4j:
      return "key " + key + " does not begin with \"log4j.\", log4cxx ignores it";
    case Kind::CutByComment:
      return "'#' cut the line short (" + key + "), dropping " + Quoted(finding.text);
    case Kind::LineIgnored:
      return "line " + key + " ignored: " + finding.text;
    case Kind::AppenderNotCreated:
      return "rootLogger names appender " + Quoted(finding.text) + ", which log4cxx did not create";
    case Kind::FileUnreadable:
      return "cannot be read: " + finding.text;
  }
  return finding.text;
}

void ReportFindings(std::string& out, const LogStatus& status) {
  for (const LogFinding& finding : status.findings) {
    Row(out, "finding", Where(finding) + Describe(finding));
  }
  if (status.loggingOn && status.rootAppenders.empty()) {
    Row(out, "finding", "the root logger has no appender: records go nowhere");
  }
}

}  // namespace

std::string FormatLogStatus(const LogStatus& status) {
  std::string out;
  Row(out, "library folder", status.libraryFolder.empty() ? "(unknown)" : status.libraryFolder);
  ReportLog4cxx(out, status);
  ReportConfiguration(out, status);
  ReportRoot(out, status);
  Row(out, "system line", status.systemLine.empty() ? "(none)" : Quoted(status.systemLine));
  Row(out, "logging", status.loggingOn ? "on" : "off");
  ReportFindings(out, status);
  Row(out, "verdict",
      IsLogHealthy(status)
          ? "ok"
          : "logging will not work as configured (see README: Logging does not appear)");
  return out;
}

bool IsLogHealthy(const LogStatus& status) {
  return status.loggingOn && !status.rootAppenders.empty() && status.findings.empty();
}

}  // namespace ReZididAzi
