// Logger: the logging front end over log4cxx, loaded at run time.
#ifndef REZIDIDAZI_LOGGER_H
#define REZIDIDAZI_LOGGER_H

#include <ReZididAzi/Export.h>
#include <ReZididAzi/Mutex.h>
#include <ReZididAzi/Result.h>

#include <cstddef>
#include <string>

namespace log4cxx {
class Logger;
}

namespace ReZididAzi {

class String;
namespace detail {
struct LoggerFlags;
}  // namespace detail

// Priorities, as log4cxx level numbers.
enum PriorityLevel { PRIORITY_ERROR = 40000, PRIORITY_WARN = 30000, PRIORITY_INFO = 20000 };

// The configuration that the first logger of the process applies.
enum LogConfiguration {
  // The file named by QV_LOG_CONFIG, else <library folder>/log4cxx/default.logcfg;
  // no usable file switches logging off.
  CONFIG_FROM_FILE = 0,
  // The built-in rolling installer log.
  CONFIG_INSTALLER_LOG = 1
};

// A logger bound to one category. The first logger of the process loads
// log4cxx from <library folder>/log4cxx/x64/Release/ (nowhere else), applies
// its configuration and writes the system line on "SystemInfo". When that
// start fails, logging is off for the process and every logger is inert: it
// accepts every call and writes nothing to log4cxx.
//
// Every record also reaches the registered LogSink objects. Log, LogResult
// and IsPriorityEnabled take no lock; one logger may serve several threads.
class REZIDIDAZI_API Logger {
 public:
  // Binds to `category` (an empty one without); the first logger of the
  // process runs the start with `configuration`, later ones ignore it.
  Logger(const char* category, LogConfiguration configuration);
  // The same category and binding; the count of bound loggers follows.
  Logger(const Logger& other);
  Logger& operator=(const Logger& other);
  ~Logger();

  // A heap logger on `category` with CONFIG_FROM_FILE; the other arguments
  // are ignored. Release it with Free.
  static Logger* Create(const char* category, const char* unused = nullptr, int unusedLevel = 0);
  // Destroys a logger made by Create and nulls the pointer; null is left alone.
  static void Free(Logger*& logger);

  // Whether log4cxx would write a record at `level` on this category;
  // false for an inert logger.
  bool IsPriorityEnabled(PriorityLevel level) const;
  // Formats at most 1023 characters and hands the message to log4cxx and the
  // sinks. An inert logger returns before formatting.
  void Log(PriorityLevel level, const char* file, unsigned int line, const char* function,
           const char* format, ...) const REZIDIDAZI_PRINTF(6, 7);
  // Logs at ERROR and returns a Result with `code` and the message as its
  // description. Reaches the sinks even when inert.
  Result LogResult(unsigned int code, const char* file, unsigned int line, const char* function,
                   const char* format, ...) const REZIDIDAZI_PRINTF(6, 7);

  // Applies a configuration to log4cxx for the whole process, at any time,
  // on any logger.
  void ResetConfiguration(LogConfiguration configuration);
  // Releases log4cxx when it is loaded and no bound logger remains; the next
  // logger then runs the start sequence again.
  static void UnloadImports();

  // The number of live bound loggers.
  static unsigned int sLoggerCount;
  // Guards logger construction, destruction and the start sequence.
  static Mutex sLoggerMutex;

 private:
  // Reads the flags for GetLogStatus and a logger's handle for
  // GetLogLevelName. (A friend function would redeclare an exported function
  // without its import attribute on Windows.)
  friend struct detail::LoggerFlags;

  // The start sequence, under sLoggerMutex; true when this logger may bind.
  bool Start(LogConfiguration configuration);
  static void WriteSystemLine();
  static bool LoadImports();
  static bool GetPath(char* out, size_t size);
  static bool InitLogFromFile();
  static bool LoadLogConfigurationFromFile(const String& path);

  static bool sImportsLoaded;
  static bool sConfigured;
  static bool sDisabled;

  std::string mCategory;
  log4cxx::Logger* mLogger;
};

}  // namespace ReZididAzi

#endif
