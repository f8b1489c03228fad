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
#include "platform/ModulePath.h"
#include "platform/VersionName.h"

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

namespace detail {
namespace {

// The fixed place below `folder`, and whether a file is there.
void FindLog4cxx(PreparedLoad& load) {
  load.log4cxxPath = load.folder + platform::kLog4cxxSubpath;
  std::error_code error;
  load.found = std::filesystem::exists(std::filesystem::u8path(load.log4cxxPath), error);
  load.fits = platform::PathLength(load.log4cxxPath) + 1 <= platform::kPathCapacity;
}

// Under sLoggerMutex: what the search found, for the status; a library gone
// since this process released it is said once.
void NoteSearch(const PreparedLoad& load) {
  LogStatus& status = State().status;
  status.libraryFolder = load.folder;
  if (load.folder.empty()) {
    platform::DebugOutput("Could not determine the location of ReZididAzi.");
    return;
  }
  status.log4cxxPath = load.log4cxxPath;
  status.log4cxxFound = load.found;
  if (!load.found && State().log4cxxReleased) {
    // Removed since it was released (an update under way, say): without a
    // word here, logging would just stop.
    State().log4cxxReleased = false;
    const std::string text = "log4cxx is gone from " + load.log4cxxPath +
                             ", where this process loaded it before; logging is off.";
    platform::DebugOutput(text.c_str());
  }
}

}  // namespace

// The system line's reads that take the platform loader's lock come here
// too, before sLoggerMutex.
void PrepareLoad(PreparedLoad& load) {
  try {
    os::ReadRealVersionAhead();
    load.folder = LibraryFolder();
    if (!load.folder.empty()) {
      FindLog4cxx(load);
      if (load.found && load.fits) {
        load.bindingPath = load.folder + platform::kPathSeparator + platform::kBindingFileName;
        load.outcome = load.imports.Load(load.log4cxxPath, load.bindingPath);
        load.error = load.imports.LastError();
      }
    }
    load.attempted = true;
  } catch (...) {
    load.attempted = false;
  }
}

}  // namespace detail

// The path's length counts as the wide calls count it (UTF-16 units on
// Windows), so that `out` takes its UTF-8 form of up to three bytes a unit.
bool Logger::GetPath(char* out, size_t size) {
  detail::PreparedLoad load;
  load.folder = detail::LibraryFolder();
  if (!load.folder.empty()) detail::FindLog4cxx(load);
  detail::NoteSearch(load);
  if (!load.found || !load.fits || load.log4cxxPath.size() + 1 > size) return false;
  std::memcpy(out, load.log4cxxPath.c_str(), load.log4cxxPath.size() + 1);
  return true;
}

// Under sLoggerMutex, from the start sequence only. It publishes the load
// that the constructor prepared before it took the mutex, or loads itself
// when there is none. Nothing may escape: a failure of any kind ends the
// attempt.
bool Logger::LoadImports() {
  try {
    LogStatus& status = detail::State().status;
    status.log4cxxLoaded = status.bindingLoaded = false;
    status.loadError.clear();
    detail::PreparedLoad own;
    detail::PreparedLoad* const offered = detail::State().offeredLoad;
    detail::PreparedLoad& load = offered != nullptr && offered->attempted ? *offered : own;
    if (&load == &own) {
      char path[platform::kPathBufferSize] = {};
      if (!GetPath(path, sizeof path)) return sImportsLoaded;
      own.folder = status.libraryFolder;
      own.log4cxxPath = path;
      own.bindingPath = own.folder + platform::kPathSeparator + platform::kBindingFileName;
      own.outcome = own.imports.Load(own.log4cxxPath, own.bindingPath);
      own.error = own.imports.LastError();
    } else {
      detail::NoteSearch(load);
      if (load.folder.empty() || !load.found || !load.fits) return sImportsLoaded;
    }
    status.bindingPath = load.bindingPath;
    switch (load.outcome) {
      case detail::Log4cxxImports::LoadOutcome::LibraryFailed:
        status.loadError = load.error;
        detail::WriteToStandardOutput("LoadLibrary failure on log4cxx.dll");
        break;
      case detail::Log4cxxImports::LoadOutcome::BindingFailed:
        status.loadError = load.error;
        detail::WriteToStandardOutput("__HrLoadAllImportsForDll on log4cxx.dll failure");
        break;
      case detail::Log4cxxImports::LoadOutcome::Loaded: {
        detail::Log4cxxImports& imports = detail::State().imports;
        imports = std::move(load.imports);
        detail::NoteLoadedApi();
        status.log4cxxLoaded = status.bindingLoaded = true;
        sImportsLoaded = true;
        detail::State().importsLoaded.store(true, std::memory_order_release);
        // From each load on, whatever log4cxx makes (in this start or a later
        // configuration) is destroyed at exit after this step has run.
        detail::WatchLog4cxxEnd(*imports.Api());
        break;
      }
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
    const detail::Log4cxxImports::ReleaseOutcome released = imports.Release();
    detail::NoteLoadedApi();
    switch (released) {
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
        detail::State().importsLoaded.store(false, std::memory_order_release);
        sConfigured = false;
        return;
      case detail::Log4cxxImports::ReleaseOutcome::Released:
        break;
    }
    status.log4cxxLoaded = status.bindingLoaded = false;
    detail::State().log4cxxReleased = true;
    sImportsLoaded = false;
    detail::State().importsLoaded.store(false, std::memory_order_release);
    sConfigured = false;
  } catch (...) {
  }
}

}  // namespace ReZididAzi
