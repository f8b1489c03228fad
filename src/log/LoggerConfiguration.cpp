// The configurations that a logger applies to log4cxx: the configuration
// file, and the built-in rolling installer log.
#include <ReZididAzi/Logger.h>
#include <ReZididAzi/String.h>
#include <ReZididAzi/StringUtils.h>

#include <filesystem>
#include <string>

#include "log/ConfigurationReader.h"
#include "log/LibraryModule.h"
#include "log/LoggerLock.h"
#include "log/LoggerState.h"
#include "log/PropertySet.h"
#include "platform/DebugOutput.h"
#include "platform/Environment.h"
#include "platform/KnownFolders.h"
#include "platform/LibraryFiles.h"

namespace ReZididAzi {
namespace {

bool FileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(std::filesystem::u8path(path), error);
}

// log4cxx keeps whatever configuration it has when it refuses one.
void Apply(const detail::PropertySet& properties) {
  LogStatus& status = detail::State().status;
  status.propertyCount = static_cast<unsigned int>(properties.Size());
  status.configureError.clear();
  std::string error;
  if (detail::State().imports.Configure(properties, error) ==
      detail::Log4cxxImports::ConfigureOutcome::Refused) {
    status.configureError = error;
    const std::string line = "log4cxx PropertyConfigurator::configure failed: " + error;
    platform::DebugOutput(line.c_str());
  }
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
  Apply(properties);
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

  std::string variable;
  status.qvLogConfigSet = platform::ReadEnvironmentVariable("QV_LOG_CONFIG", variable);
  status.qvLogConfigValue = variable;
  status.qvLogConfigPresent = FileExists(status.qvLogConfigValue);
  if (status.qvLogConfigPresent) {
    NoteConfiguration("QV_LOG_CONFIG", status.qvLogConfigValue);
    if (LoadLogConfigurationFromFile(String(status.qvLogConfigValue.c_str()))) return true;
    NoteConfiguration("none", "");
  }

  const std::string folder = detail::LibraryFolder();
  status.defaultConfigPath = folder.empty() ? "" : folder + platform::kDefaultConfigurationSubpath;
  status.defaultConfigPresent = FileExists(status.defaultConfigPath);
  if (status.defaultConfigPresent) {
    NoteConfiguration("default file", status.defaultConfigPath);
    if (LoadLogConfigurationFromFile(String(status.defaultConfigPath.c_str()))) return true;
    NoteConfiguration("none", "");
  }
  return false;
}

bool Logger::LoadLogConfigurationFromFile(const String& path) {
  detail::ConfigurationReader reader;
  if (!reader.Open(path.GetAscii())) return false;
  detail::PropertySet properties;
  std::wstring piece;
  std::wstring key;
  std::wstring value;
  while (reader.ReadPiece(piece)) {
    if (!detail::ParseConfigurationLine(piece, key, value)) continue;
    const String expanded = ReplaceEnv(String(value.c_str()));
    properties.Put(key, expanded.GetUnicode());
  }
  reader.Close();
  Apply(properties);
  return true;
}

}  // namespace ReZididAzi
