// The library's process-wide objects, in one translation unit so that their
// order of construction is certain: the Blowfish handle table, LogSink::sGate,
// the MD5 mutex, Logger::sLoggerMutex. Destruction runs in reverse order.
#include <ReZididAzi/Gate.h>
#include <ReZididAzi/LogSink.h>
#include <ReZididAzi/Logger.h>
#include <ReZididAzi/Mutex.h>

namespace ReZididAzi {

Gate LogSink::sGate;
Mutex Logger::sLoggerMutex;

}  // namespace ReZididAzi
