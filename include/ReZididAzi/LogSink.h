// LogSink: user-supplied receivers of every log record.
#ifndef REZIDIDAZI_LOGSINK_H
#define REZIDIDAZI_LOGSINK_H

#include <ReZididAzi/Export.h>
#include <ReZididAzi/Gate.h>
#include <ReZididAzi/Logger.h>
#include <ReZididAzi/Mutex.h>

#include <list>

namespace ReZididAzi {

// Derive, implement Write, construct: from the end of construction to the
// start of destruction the object receives every record that a Logger
// writes, also when log4cxx is absent. Copies are never registered.
// Write runs on the logging thread and must not log through a Logger.
class REZIDIDAZI_API LogSink {
 public:
  LogSink();
  LogSink(const LogSink& other);
  LogSink& operator=(const LogSink& other);
  virtual ~LogSink();

  // One record; the pointers are valid only during the call.
  virtual void Write(PriorityLevel level, const char* file, unsigned int line, const char* function,
                     const char* category, const char* message) = 0;

  // The registry, created when needed.
  static std::list<LogSink*>* GetSinks();

  static std::list<LogSink*>* sLogSinks;
  static Mutex* sLogSinksMutex;
  static Gate sGate;

 private:
  static void InitStatic();
  static void FreeStatic();
};

}  // namespace ReZididAzi

#endif
