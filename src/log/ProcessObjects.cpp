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
#include "platform/EntryPoint.h"

namespace ReZididAzi {

detail::BlowfishTable detail::gBlowfishTable;
Gate LogSink::sGate;
detail::Md5Library detail::gMd5Library;
Mutex Logger::sLoggerMutex;

namespace {

// Tells the platform's entry point when the objects above exist.
class ProcessObjectsEnd {
 public:
  ProcessObjectsEnd() {
    platform::ProcessObjectsConstructed();
  }
  ~ProcessObjectsEnd() {
    platform::ProcessObjectsEnding();
  }
  ProcessObjectsEnd(const ProcessObjectsEnd&) = delete;
  ProcessObjectsEnd& operator=(const ProcessObjectsEnd&) = delete;
};

const ProcessObjectsEnd gProcessObjectsEnd;

}  // namespace
}  // namespace ReZididAzi
