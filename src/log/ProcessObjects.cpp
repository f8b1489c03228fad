// The library's process-wide objects, in one translation unit so that their
// order of construction is certain: the Blowfish handle table, LogSink::sGate,
// the MD5 mutex, Logger::sLoggerMutex, and last the entry point's object.
// Destruction runs in reverse order, so the entry point's detach step runs
// while all the others still exist.
#include <ReZididAzi/Gate.h>
#include <ReZididAzi/LogSink.h>
#include <ReZididAzi/Logger.h>
#include <ReZididAzi/Mutex.h>

#include "data/BlowfishTable.h"
#include "data/Md5Library.h"
#include "log/LibraryModule.h"
#include "log/LoggerState.h"

namespace ReZididAzi {

detail::BlowfishTable detail::gBlowfishTable;
Gate LogSink::sGate;
detail::Md5Library detail::gMd5Library;
Mutex Logger::sLoggerMutex;

namespace {

// The entry point: attach records the library's module; detach (when the
// library is unloaded or the process ends) releases log4cxx if no bound
// logger remains, then frees the sink registry.
class LibraryEntry {
 public:
  LibraryEntry() {
    detail::RecordLibraryModule();
  }
  ~LibraryEntry() {
    Logger::UnloadImports();
    detail::FreeSinkRegistry();
    detail::MarkLibraryDetached();
    detail::ReleaseStatus();
  }
  LibraryEntry(const LibraryEntry&) = delete;
  LibraryEntry& operator=(const LibraryEntry&) = delete;
};

const LibraryEntry gLibraryEntry;

}  // namespace
}  // namespace ReZididAzi
