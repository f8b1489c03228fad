// LogStatus: why logging is on or off in this process.
#ifndef REZIDIDAZI_LOGSTATUS_H
#define REZIDIDAZI_LOGSTATUS_H

#include <ReZididAzi/Export.h>

#include <string>

namespace ReZididAzi {

// The outcome of the last start sequence of the process and of the last
// configuration applied, for diagnostics. Paths are UTF-8.
struct LogStatus {
  // The folder of the library's own file; empty when it could not be found.
  std::string libraryFolder;
  // Where log4cxx is looked for: <library folder>/log4cxx/x64/Release/liblog4cxx.so.
  std::string log4cxxPath;
  // A file exists at log4cxxPath.
  bool log4cxxFound = false;
  // log4cxx is loaded from log4cxxPath now.
  bool log4cxxLoaded = false;
  // Where the binding module (the library's bridge to log4cxx) is looked for,
  // beside the library.
  std::string bindingPath;
  // The binding module is loaded and bound to the log4cxx of log4cxxPath.
  bool bindingLoaded = false;
  // The loader's text for the last failure to load or bind; empty otherwise.
  std::string loadError;

  // Which configuration was applied last: "QV_LOG_CONFIG" (the file that the
  // variable names), "default file" (<library folder>/log4cxx/default.logcfg),
  // "installer" (the built-in rolling installer log) or "none" (nothing
  // applied yet, or no usable file).
  std::string configSource = "none";
  // The file that was read, or the installer log file; empty for "none".
  std::string configPath;
  // QV_LOG_CONFIG was set, to qvLogConfigValue; qvLogConfigPresent tells
  // whether it names an existing file.
  bool qvLogConfigSet = false;
  std::string qvLogConfigValue;
  bool qvLogConfigPresent = false;
  // The default configuration file, and whether it exists.
  std::string defaultConfigPath;
  bool defaultConfigPresent = false;
  // The number of distinct properties that the configuration gave log4cxx.
  unsigned int propertyCount = 0;
  // log4cxx's text when it refused the configuration; empty otherwise.
  std::string configureError;

  // The system line of the last successful start; empty before one.
  std::string systemLine;
  // The start sequence has completed: loggers constructed now are bound.
  bool loggingOn = false;
  // A start failed: logging is off for the rest of the process.
  bool loggingDisabled = false;
  // The number of live bound loggers.
  unsigned int boundLoggers = 0;
};

// A snapshot of the logging state. Does not start logging itself: construct
// a Logger first to see the outcome of the start sequence.
REZIDIDAZI_API LogStatus GetLogStatus();

}  // namespace ReZididAzi

#endif
