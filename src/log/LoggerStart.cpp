// The logger's start sequence: loading log4cxx from its fixed place,
// configuring it, the system line; and releasing log4cxx again.
#include <ReZididAzi/Logger.h>
#include <ReZididAzi/OSInformation.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "log/LibraryModule.h"
#include "log/LoggerLock.h"
#include "log/LoggerState.h"
#include "platform/DebugOutput.h"
#include "platform/LibraryFiles.h"

namespace ReZididAzi {

// Under sLoggerMutex. A failed start leaves logging off for the process.
bool Logger::Start(LogConfiguration configuration) {
  if (!sImportsLoaded && !LoadImports()) {
    sDisabled = true;
    return false;
  }
  ResetConfiguration(configuration);
  if (sDisabled) return false;
  sConfigured = true;
  WriteSystemLine();
  return true;
}

// The queries run before anything is written; some of them log themselves,
// through loggers that bind at once now that the start has completed.
void Logger::WriteSystemLine() {
  const Logger systemInfo("SystemInfo", CONFIG_FROM_FILE);
  const std::string version = OSInformation::GetWindowsVersion();
  const bool wow64 = OSInformation::IsRunninWOW64();
  const unsigned int pageSize = OSInformation::GetPageSize();
  const bool allowsDrivers = OSInformation::IsPoliciesAllowDriverInstallation();
  const unsigned int processors = OSInformation::GetNumberOfCPU();

  std::string line = version;
  line += " ";
  if (wow64) line += "(WOW64)";
  line += " ";
  line += allowsDrivers ? " allows" : " does not allow";
  line += " driver install. Page size ";
  line += std::to_string(pageSize);
  line += " with ";
  line += std::to_string(processors);
  line += " processors ";
  detail::State().status.systemLine = line;

  if (systemInfo.IsPriorityEnabled(PRIORITY_INFO)) {
    systemInfo.Log(PRIORITY_INFO, __FILE__, __LINE__, "ReZididAzi::Logger::Logger", "%s",
                   line.c_str());
  }
}

bool Logger::GetPath(char* out, size_t size) {
  LogStatus& status = detail::State().status;
  const std::string folder = detail::LibraryFolder();
  status.libraryFolder = folder;
  if (folder.empty()) {
    platform::DebugOutput("Could not determine the location of ReZididAzi.");
    return false;
  }
  const std::string path = folder + platform::kLog4cxxSubpath;
  std::error_code error;
  status.log4cxxPath = path;
  status.log4cxxFound = std::filesystem::exists(std::filesystem::u8path(path), error);
  if (!status.log4cxxFound || path.size() + 1 > size) return false;
  std::memcpy(out, path.c_str(), path.size() + 1);
  return true;
}

// Under sLoggerMutex, from the start sequence only. Nothing may escape: a
// failure of any kind ends the attempt.
bool Logger::LoadImports() {
  try {
    LogStatus& status = detail::State().status;
    status.log4cxxLoaded = status.bindingLoaded = false;
    status.loadError.clear();
    char path[platform::kPathCapacity] = {};
    if (!GetPath(path, sizeof path)) return sImportsLoaded;
    status.bindingPath =
        status.libraryFolder + platform::kPathSeparator + platform::kBindingFileName;
    detail::Log4cxxImports& imports = detail::State().imports;
    switch (imports.Load(path, status.bindingPath)) {
      case detail::Log4cxxImports::LoadOutcome::LibraryFailed:
        status.loadError = imports.LastError();
        detail::WriteToStandardOutput("LoadLibrary failure on log4cxx.dll");
        break;
      case detail::Log4cxxImports::LoadOutcome::BindingFailed:
        status.loadError = imports.LastError();
        detail::WriteToStandardOutput("__HrLoadAllImportsForDll on log4cxx.dll failure");
        break;
      case detail::Log4cxxImports::LoadOutcome::Loaded:
        status.log4cxxLoaded = status.bindingLoaded = true;
        sImportsLoaded = true;
        // From each load on, whatever log4cxx makes (in this start or a later
        // configuration) is destroyed at exit after this step has run.
        detail::WatchLog4cxxEnd();
        break;
    }
  } catch (...) {
  }
  return sImportsLoaded;
}

// Takes sLoggerMutex, so that it is safe even against loggers constructed on
// other threads; without the mutex (after the exit clean-up) it does nothing.
void Logger::UnloadImports() {
  const detail::LoggerLock hold;
  if (!hold.IsLocked() || !sImportsLoaded || sLoggerCount != 0) return;
  try {
    detail::Log4cxxImports& imports = detail::State().imports;
    LogStatus& status = detail::State().status;
    switch (imports.Release()) {
      case detail::Log4cxxImports::ReleaseOutcome::BindingFailed:
        status.loadError = imports.LastError();
        detail::WriteToStandardOutput("__FUnloadDelayLoadedDLL2 on log4cxx.dll failure");
        return;
      case detail::Log4cxxImports::ReleaseOutcome::LibraryFailed:
        // The binding is gone, so log4cxx cannot be used as it stands; the
        // next start loads both again rather than leaving logging inert.
        status.loadError = imports.LastError();
        status.bindingLoaded = false;
        detail::WriteToStandardOutput("FreeLibrary on log4cxx.dll failure");
        sImportsLoaded = false;
        sConfigured = false;
        return;
      case detail::Log4cxxImports::ReleaseOutcome::Released:
        break;
    }
    status.log4cxxLoaded = status.bindingLoaded = false;
    sImportsLoaded = false;
    sConfigured = false;
  } catch (...) {
  }
}

}  // namespace ReZididAzi
