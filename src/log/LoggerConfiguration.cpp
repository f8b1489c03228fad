// The configurations that a logger applies to log4cxx: the configuration
// file, and the built-in rolling installer log.
#include <ReZididAzi/Logger.h>
#include <ReZididAzi/String.h>
#include <ReZididAzi/StringUtils.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "log/ConfigurationReader.h"
#include "log/LibraryModule.h"
#include "log/LogDiagnosis.h"
#include "log/LoggerLock.h"
#include "log/LoggerState.h"
#include "log/PropertySet.h"
#include "platform/DebugOutput.h"
#include "platform/KnownFolders.h"
#include "platform/LibraryFiles.h"

namespace ReZididAzi {
namespace {

// log4cxx keeps writing a file it has open, but neither creates it nor
// rolls it over in a folder it cannot write to, and says nothing of it.
void SayUnwritableFolders(const LogStatus& status) {
  for (const LogAppenderStatus& appender : status.rootAppenders) {
    if (appender.file.empty() || appender.folderWritable) continue;
    const std::string text = "log4cxx appender " + appender.name + ": the folder of " +
                             appender.file +
                             " cannot be written to; the file is neither created nor rolled over.";
    platform::DebugOutput(text.c_str());
  }
}

// log4cxx keeps whatever configuration it has when it refuses one. The
// values are checked as they stand in the file, before the library adds to
// them and before a diagnosis copies them.
void Apply(detail::PropertySet properties) {
  LogStatus& status = detail::State().status;
  status.propertyCount = static_cast<unsigned int>(properties.Size());
  status.configureError.clear();
  detail::DiagnosisCopy& copy = detail::State().diagnosis;
  const detail::Log4cxxApi* const api = detail::Api();
  if (api != nullptr && !detail::IsLog4cxxEnded()) detail::CheckValues(*api, properties, status);
  detail::DefaultAppendersToUtf8(properties);
  detail::KeepFinalBackslashes(properties);
  if (copy.Failed()) {
    status.configureError = "no private folder for the files of a diagnosis; nothing was applied";
    return;
  }
  if (copy.Active() && api != nullptr) copy.Redirect(*api, properties);
  std::string error;
  switch (detail::State().imports.Configure(properties, error)) {
    case detail::Log4cxxImports::ConfigureOutcome::Refused: {
      status.configureError = error;
      const std::string line = "log4cxx PropertyConfigurator::configure failed: " + error;
      platform::DebugOutput(line.c_str());
      break;
    }
    case detail::Log4cxxImports::ConfigureOutcome::Applied:
      detail::AskLog4cxx(*detail::Api(), properties, copy, status);
      if (!copy.Active()) SayUnwritableFolders(status);
      break;
    case detail::Log4cxxImports::ConfigureOutcome::NotLoaded:
      break;
  }
  // In the order of the file's lines, whichever check found them.
  std::stable_sort(status.findings.begin(), status.findings.end(),
                   [](const LogFinding& a, const LogFinding& b) { return a.line < b.line; });
}

void NoteConfiguration(const char* source, const std::string& path) {
  LogStatus& status = detail::State().status;
  status.configSource = source;
  status.configPath = path;
}

// When the application-data folder cannot be determined (no home folder),
// nothing is applied: log4cxx keeps what it has, and the debugger output
// says why.
void ApplyInstallerConfiguration() {
  std::string folder;
  if (!platform::GetKnownFolder(platform::kCsidlAppData | platform::kCsidlFlagCreate, folder)) {
    NoteConfiguration("none", "");
    platform::DebugOutput(
        "Could not determine the application data folder; the installer log is not configured.");
    return;
  }
  folder += platform::kPathSeparator;
  folder += "Vexlo";
  std::error_code ignored;
  std::filesystem::create_directory(std::filesystem::u8path(folder), ignored);
  const std::string file = folder + platform::kPathSeparator + "KmInstallerLib.log";

  detail::PropertySet properties;
  properties.Put(L"log4j.rootLogger", L"info, Roll");
  properties.Put(L"log4j.appender.Roll", L"org.apache.log4j.RollingFileAppender");
  properties.Put(L"log4j.appender.Roll.File", String(file.c_str()).GetUnicode());
  properties.Put(L"log4j.appender.Roll.MaxFileSize", L"125KB");
  properties.Put(L"log4j.appender.Roll.MaxBackupIndex", L"4");
  properties.Put(L"log4j.appender.Roll.layout", L"org.apache.log4j.PatternLayout");
  properties.Put(L"log4j.appender.Roll.layout.ConversionPattern", L"%r %p %t %c - %m%n");
  NoteConfiguration("installer", file);
  detail::State().status.findings.clear();
  Apply(std::move(properties));
}

}  // namespace

// Takes sLoggerMutex (recursive, so also from within the start sequence),
// which keeps the process-wide state consistent when several threads
// reconfigure at once.
void Logger::ResetConfiguration(LogConfiguration configuration) {
  const detail::LoggerLock hold;
  if (!hold.IsLocked()) return;
  switch (configuration) {
    case CONFIG_FROM_FILE:
      if (!InitLogFromFile()) sDisabled = true;
      break;
    case CONFIG_INSTALLER_LOG:
      ApplyInstallerConfiguration();
      break;
    default:
      break;
  }
}

bool Logger::InitLogFromFile() {
  LogStatus& status = detail::State().status;
  NoteConfiguration("none", "");
  status.propertyCount = 0;
  status.configureError.clear();
  detail::LocateConfiguration(status);
  // On failure the status says why.
  const auto TryFile = [&status](const char* source, const std::string& path, std::string& error) {
    NoteConfiguration(source, path);
    const std::size_t before = status.findings.size();
    if (LoadLogConfigurationFromFile(String(path.c_str()))) return true;
    if (status.findings.size() > before) error = status.findings.back().text;
    NoteConfiguration("none", "");
    return false;
  };
  if (status.qvLogConfigPresent &&
      TryFile("QV_LOG_CONFIG", status.qvLogConfigValue, status.qvLogConfigError)) {
    return true;
  }
  return status.defaultConfigPresent &&
         TryFile("default file", status.defaultConfigPath, status.defaultConfigError);
}

// The file's findings join the status; a file that cannot be read is one.
bool Logger::LoadLogConfigurationFromFile(const String& path) {
  LogStatus& status = detail::State().status;
  detail::PropertySet properties;
  std::string error;
  if (!detail::ReadConfigurationFile(path.GetAscii(), properties, status.findings, error)) {
    status.findings.push_back(
        LogFinding{LogFindingKind::FileUnreadable, path.GetAscii(), 0, "", error, ""});
    return false;
  }
  // The file changed while it was read.
  if (!error.empty()) platform::DebugOutput(error.c_str());
  Apply(std::move(properties));
  return true;
}

}  // namespace ReZididAzi
