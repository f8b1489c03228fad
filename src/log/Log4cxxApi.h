// The table of plain functions through which the library reaches log4cxx.
// The binding module (linked against log4cxx, loaded at run time from the
// library folder) fills it; the library checks its version and size before
// use. Shared by both sides.
#ifndef REZIDIDAZI_SRC_LOG_LOG4CXXAPI_H
#define REZIDIDAZI_SRC_LOG_LOG4CXXAPI_H

#include <cstddef>

namespace log4cxx {
class Logger;
}

namespace ReZididAzi::detail {

inline constexpr unsigned int kLog4cxxApiVersion = 6;

// The binding module's one export.
inline constexpr const char kBindingEntryName[] = "ReZididAziLog4cxxApi";

// What log4cxx holds for one appender of one logger (version 3). Texts are
// UTF-8 and live for the call only.
struct Log4cxxAppenderFacts {
  // The logger's name; null for the root logger.
  const char* logger;
  const char* name;
  const char* className;
  // A file appender's file as log4cxx holds it; null for other appenders.
  const char* file;
  // A file appender's Append.
  bool append;
  // The appender needs a layout and has none.
  bool layoutMissing;
  // A writer appender with nothing to write to (its file or encoding could
  // not be opened, or it was never given a file).
  bool outputMissing;
};

// The ways log4cxx reads an option value, for readOption (version 3).
enum class Log4cxxReading : int {
  // The level of a rootLogger or logger.NAME value (its first part).
  LoggerLevel,
  // An appender's Threshold.
  Threshold,
  // log4j.threshold.
  RepositoryThreshold,
  Size,
  Integer,
  Boolean,
  Encoding,
  // A file appender's File.
  FilePath,
  AppenderClass,
  LayoutClass,
  RollingPolicyClass,
  TriggeringPolicyClass,
};

// The functions that may meet log4cxx's exception type return false and
// copy the exception's text (cut to fit, always NUL-terminated) into `error`
// of `errorSize` bytes. Every other exception passes through.
struct Log4cxxApi {
  unsigned int version;  // kLog4cxxApiVersion
  unsigned int size;     // sizeof(Log4cxxApi)

  // The logger of that name (narrow), or null when log4cxx refused.
  // log4cxx keeps its loggers for as long as it is loaded.
  log4cxx::Logger* (*getLogger)(const char* name);
  // isEnabledFor(Level::toLevel(level)).
  bool (*isEnabledFor)(const log4cxx::Logger* logger, int level);
  // log(Level::toLevel(level), message).
  bool (*log)(const log4cxx::Logger* logger, int level, const char* message, char* error,
              std::size_t errorSize);
  // error(message).
  bool (*error)(const log4cxx::Logger* logger, const char* message, char* error,
                std::size_t errorSize);
  // Puts the pairs into one property set, in order (a key given twice keeps
  // its last value), and applies it with PropertyConfigurator::configure.
  bool (*configure)(const wchar_t* const* keys, const wchar_t* const* values, std::size_t count,
                    char* error, std::size_t errorSize);

  // An address inside log4cxx as the binding resolved it, so that the library
  // can check that the binding uses the copy that it loaded.
  const void* log4cxxAnchor;

  // Version 2: what log4cxx made of a configuration.

  // The root logger's level, then each of its appenders in order: name,
  // class name and, for a file appender, its file (null otherwise). Texts
  // are UTF-8 and live for the call only.
  bool (*describeRoot)(void* context, void (*onLevel)(void* context, const char* level),
                       void (*onAppender)(void* context, const char* name, const char* className,
                                          const char* file),
                       char* error, std::size_t errorSize);
  // The name of the logger's effective level (its own or inherited), cut
  // to fit `out` of `outSize` bytes and NUL-terminated.
  bool (*effectiveLevel)(const log4cxx::Logger* logger, char* out, std::size_t outSize);

  // Version 3: what diagnosis asks, none of which opens or writes a file.

  // Every appender of every logger (the root first), as log4cxx holds it
  // after a configuration.
  bool (*describeAppenders)(void* context,
                            void (*onAppender)(void* context, const Log4cxxAppenderFacts& facts),
                            char* error, std::size_t errorSize);
  // How log4cxx reads `value` (wide) as an option of kind `reading`: true
  // when log4cxx reads it as a value of that kind. `out` gets what log4cxx
  // makes of it: the level it uses, the number, "true" or "false", the path
  // a file appender opens; for a class or an encoding it refuses, its
  // reason. Cut to fit `outSize` bytes, NUL-terminated.
  bool (*readOption)(Log4cxxReading reading, const wchar_t* value, char* out, std::size_t outSize);
  // Removes every appender from every logger, closing their files.
  void (*dropAppenders)();

  // Version 4: the process's end as the binding sees it.

  // `onEnd` is called when the process ends while the binding is loaded,
  // before log4cxx's own objects go, where only the binding's own detach
  // comes early enough (Windows: the library is detached after log4cxx).
  void (*callAtProcessEnd)(void (*onEnd)());

  // Version 5: what drops records before any logger's level is asked.

  // The name of the repository's threshold (log4j.threshold as log4cxx holds
  // it; "ALL" when none was set), cut to fit `out` of `outSize` bytes and
  // NUL-terminated.
  bool (*repositoryThreshold)(char* out, std::size_t outSize);

  // Version 6: before log4cxx is released.

  // Stops log4cxx's own threads (a file appender's periodic flush, an
  // asynchronous appender's dispatcher) and closes its appenders, so that
  // unloading log4cxx, which runs under the platform loader's lock, waits
  // for no thread (on Windows an ending thread needs that lock).
  void (*shutdown)();
};

// The type of the binding module's entry.
using Log4cxxApiEntry = const Log4cxxApi* (*)();

}  // namespace ReZididAzi::detail

#endif
