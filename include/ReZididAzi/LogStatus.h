// LogStatus: why logging is on or off in this process.
#ifndef REZIDIDAZI_LOGSTATUS_H
#define REZIDIDAZI_LOGSTATUS_H

#include <ReZididAzi/Export.h>

#include <string>
#include <vector>

namespace ReZididAzi {

// Something in a configuration file that log4cxx does not read as its
// writer most likely meant, or that log4cxx did not act on.
enum class LogFindingKind {
  // A $(NAME) or ${NAME} in a value expanded to nothing; `text` is NAME.
  EmptyReference,
  // A key begins or ends with a blank, which log4cxx keeps.
  BlankInKey,
  // A key does not begin with "log4j.", so log4cxx ignores it.
  KeyOutsideLog4j,
  // A '#' ended the line early; `text` is what it dropped, '#' included.
  CutByComment,
  // A line with text but no key=value pair; `text` says what is missing.
  LineIgnored,
  // rootLogger (or a logger.NAME) names an appender that log4cxx did not
  // create; `text` is the appender's name.
  AppenderNotCreated,
  // A configuration file exists but cannot be read; `text` is the reason.
  FileUnreadable,
  // The file begins with a UTF-8 byte-order mark, which is skipped here
  // (log4cxx's own reader would make it part of the first key).
  ByteOrderMark,
  // A value that log4cxx takes as it stands begins or ends with a blank;
  // `text` is the value.
  BlankInValue,
  // log4cxx's own properties reader would read the line otherwise; `text`
  // is this library's reading, `log4cxxReading` that reader's.
  ReadDifferently,
  // A level that log4cxx does not know; `text` is the name,
  // `log4cxxReading` the level that log4cxx uses instead.
  LevelUnknown,
  // A size, number, switch or encoding that log4cxx does not read as
  // written; `text` is the value, `log4cxxReading` what log4cxx makes of it.
  ValueMisread,
  // A class name that log4cxx cannot make an object of the right kind
  // from; `text` is the name, `log4cxxReading` log4cxx's reason.
  ClassUnknown,
  // A file appender without a File: log4cxx opens nothing for it. `text`
  // is the appender's name.
  AppenderWithoutFile,
  // An appender that needs a layout and has none: it writes nothing.
  // `text` is the appender's name.
  AppenderWithoutLayout,
  // An appender with nothing to write to (log4cxx could not open its
  // output); `text` is the appender's name.
  AppenderWithoutOutput,
  // An appender's file cannot be opened, created or rolled over; `text`
  // is the appender's name, `log4cxxReading` the reason.
  AppenderFileUnusable,
  // A rolling policy without the FileNamePattern it needs, for which
  // log4cxx refuses the whole configuration; `text` is the policy's class.
  PolicyWithoutPattern,
  // log4j.threshold is OFF: log4cxx drops every record, whatever the
  // loggers' levels. `text` is the threshold's name.
  ThresholdOff,
};

// One finding of the configuration's reading or of log4cxx's answer.
struct LogFinding {
  // What was found.
  LogFindingKind kind;
  // The file the finding is about (UTF-8).
  std::string file;
  // Its line, from 1; 0 when the finding is about no single line.
  unsigned int line = 0;
  // The key as the file gives it; empty when there is none.
  std::string key;
  // The detail that the kind names (see LogFindingKind).
  std::string text;
  // Where the finding compares readings: log4cxx's.
  std::string log4cxxReading;
};

// One appender of a logger, as log4cxx reports it.
struct LogAppenderStatus {
  // The appender's name in the configuration.
  std::string name;
  // log4cxx's class name, such as "FileAppender".
  std::string className;
  // For a file appender: its file as log4cxx received it, and whether the
  // file's folder can be written to now. Empty and false for other
  // appenders.
  std::string file;
  bool folderWritable = false;
  // For a file appender: what opening the file would do, such as "the file
  // exists and is writable" or "its folder does not exist yet; log4cxx
  // creates it".
  std::string fileState;
  // A file appender's Append: false empties the file at each start.
  bool append = true;
  // The logger it belongs to; empty for the root logger.
  std::string logger;
};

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
  // Why the file of QV_LOG_CONFIG, or the default file, exists but could not
  // be read (the system's text, such as "Permission denied"); empty when it
  // was read or is missing.
  std::string qvLogConfigError;
  std::string defaultConfigError;
  // The number of distinct properties that the configuration gave log4cxx.
  unsigned int propertyCount = 0;
  // What the configuration file showed and what log4cxx did not act on.
  // Filled also while log4cxx is not loaded, from the file that would be
  // used, so that a configuration can be checked before log4cxx is there.
  std::vector<LogFinding> findings;
  // log4cxx's text when it refused the configuration; empty otherwise.
  std::string configureError;
  // After a configuration was applied, log4cxx's own answer: the root
  // logger's level name ("INFO", ...) and its appenders in order.
  // rootLevel is empty while nothing was asked.
  std::string rootLevel;
  // The repository's threshold as log4cxx names it ("ALL", ..., "OFF"):
  // log4cxx drops every record below it before any logger's level is asked.
  // After a diagnosis, the threshold that the program's own start would
  // set. Empty while nothing was asked.
  std::string threshold;
  std::vector<LogAppenderStatus> rootAppenders;
  // The appenders of the other loggers, each with its logger.
  std::vector<LogAppenderStatus> loggerAppenders;
  // The status comes from a diagnosis (DiagnoseLogging): log4cxx wrote
  // only into copies of the files that the configuration names.
  bool diagnosed = false;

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

// What the start sequence of a program run in this process's environment
// would do, found without creating, emptying, renaming or writing any file
// that the configuration names. Before the first Logger of the process, it
// runs the start sequence with each file option of the configuration
// (File, FileNamePattern, ActiveFileName) pointed into a private temporary
// folder and every record turned off (no appender sends one), asks log4cxx
// what it made of the configuration, and tests the real files and folders
// for what opening them would need; then it removes every appender from
// log4cxx and the temporary folder, and the next Logger of the process runs
// the start sequence with the real files, as a first Logger does. After the
// first Logger it changes nothing and gives GetLogStatus().
REZIDIDAZI_API LogStatus DiagnoseLogging();

// The level in force for a category (its own, or the one it inherits), as
// log4cxx names it; empty while logging is off.
REZIDIDAZI_API std::string GetLogLevelName(const char* category);

// The report that `rztool doctor` prints about `status`: one row a line, a
// name padded to 16 columns and its value, the verdict last.
REZIDIDAZI_API std::string FormatLogStatus(const LogStatus& status);

// The doctor's verdict "ok": logging is on, the root logger has an appender
// and nothing was found.
REZIDIDAZI_API bool IsLogHealthy(const LogStatus& status);

}  // namespace ReZididAzi

#endif
