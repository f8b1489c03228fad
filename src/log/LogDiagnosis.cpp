#include "log/LogDiagnosis.h"

#include <ReZididAzi/String.h>

#include <filesystem>
#include <string>

#include "log/ConfigurationReader.h"
#include "log/LibraryModule.h"
#include "log/LoggerState.h"
#include "platform/Environment.h"
#include "platform/FolderAccess.h"
#include "platform/LibraryFiles.h"

namespace ReZididAzi::detail {
namespace {

bool FileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(std::filesystem::u8path(path), error);
}

std::string FolderOf(const std::string& file) {
  const std::filesystem::path folder = std::filesystem::u8path(file).parent_path();
  return folder.empty() ? "." : folder.u8string();
}

// Reads a file for its findings alone; true when it could be read. `error`
// gets the reason only when it could not: the reader's notice of a file that
// changed while it was read is no failure.
bool Examine(const std::string& path, LogStatus& status, std::string& error) {
  PropertySet ignored;
  std::string said;
  if (ReadConfigurationFile(path, ignored, status.findings, said)) return true;
  error = said;
  return false;
}

void NoteUnreadable(const std::string& path, const std::string& error, LogStatus& status) {
  status.findings.push_back(LogFinding{LogFindingKind::FileUnreadable, path, 0, "", error});
}

}  // namespace

void LocateConfiguration(LogStatus& status) {
  status.findings.clear();
  status.rootLevel.clear();
  status.rootAppenders.clear();
  status.qvLogConfigError.clear();
  status.defaultConfigError.clear();
  std::string variable;
  status.qvLogConfigSet = platform::ReadEnvironmentVariable("QV_LOG_CONFIG", variable);
  status.qvLogConfigValue = variable;
  status.qvLogConfigPresent = FileExists(status.qvLogConfigValue);
  const std::string folder = LibraryFolder();
  status.defaultConfigPath = folder.empty() ? "" : folder + platform::kDefaultConfigurationSubpath;
  status.defaultConfigPresent = FileExists(status.defaultConfigPath);
}

void ExamineUnappliedConfiguration(LogStatus& status) {
  LocateConfiguration(status);
  status.configSource = "none";
  status.configPath.clear();
  status.propertyCount = 0;
  if (status.qvLogConfigPresent) {
    if (Examine(status.qvLogConfigValue, status, status.qvLogConfigError)) return;
    NoteUnreadable(status.qvLogConfigValue, status.qvLogConfigError, status);
  }
  if (status.defaultConfigPresent &&
      !Examine(status.defaultConfigPath, status, status.defaultConfigError)) {
    NoteUnreadable(status.defaultConfigPath, status.defaultConfigError, status);
  }
}

void AskLog4cxx(const Log4cxxApi& api, const PropertySet& properties, LogStatus& status) {
  status.rootLevel.clear();
  status.rootAppenders.clear();
  const auto onLevel = [](void* context, const char* level) {
    static_cast<LogStatus*>(context)->rootLevel = level;
  };
  const auto onAppender = [](void* context, const char* name, const char* className,
                             const char* file) {
    LogAppenderStatus appender;
    appender.name = name;
    appender.className = className;
    if (file != nullptr) {
      appender.file = file;
      appender.folderWritable = platform::CanWriteInFolder(FolderOf(appender.file));
    }
    static_cast<LogStatus*>(context)->rootAppenders.push_back(appender);
  };
  char error[256] = {};
  if (!api.describeRoot(&status, onLevel, onAppender, error, sizeof error)) return;

  const std::wstring* const root = FindRootLoggerValue(properties);
  if (root == nullptr) return;
  for (const std::wstring& name : RootAppenderNames(*root)) {
    const std::string utf8 = String(name.c_str()).GetAscii();
    bool created = false;
    for (const LogAppenderStatus& appender : status.rootAppenders) {
      created = created || appender.name == utf8;
    }
    if (!created) {
      status.findings.push_back(
          LogFinding{LogFindingKind::AppenderNotCreated, status.configPath, 0, "", utf8});
    }
  }
}

}  // namespace ReZididAzi::detail
