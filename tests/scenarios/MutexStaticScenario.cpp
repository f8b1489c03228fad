// Waits on static Mutex objects outside their lifetime: a static of this
// program before its constructor has run, and after its destructor and the
// library's have run (from an exit handler registered before any of them).
// Prints one line per case on standard output. With RZ_RECORD_SINK set, a
// LogSink records what the waits before construction log, printed as
// "record: LEVEL|function|category|message".
#include <ReZididAzi/Logger.h>
#include <ReZididAzi/Mutex.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "RecordingSink.h"

namespace {

using ReZididAzi::Mutex;
using ReZididAzi::Result;

const char* DescriptionOf(const Result& result) {
  return result.GetDescription() != nullptr ? result.GetDescription() : "(none)";
}

// write(2) only: at the end of exit, stdio may be gone.
void Show(const char* when, Mutex& mutex) {
  const Result wait = mutex.Wait();
  const Result test = mutex.Wait_ms(0);
  const Result timed = mutex.Wait_ms(5);
  const bool releaseFailed = mutex.Release();
  const bool valid = mutex.IsValid();
  const bool scopeLocked = ReZididAzi::LockScope(mutex, 0).IsLocked();
  char line[4096];
  const int size =
      std::snprintf(line, sizeof line,
                    "%s: Wait=%s [%s] Wait_ms(0)=%s [%s] Wait_ms(5)=%s [%s] Release=%d IsValid=%d "
                    "LockScope=%d\n",
                    when, wait.GetCodeString(), DescriptionOf(wait), test.GetCodeString(),
                    DescriptionOf(test), timed.GetCodeString(), DescriptionOf(timed),
                    releaseFailed ? 1 : 0, valid ? 1 : 0, scopeLocked ? 1 : 0);
  if (size > 0) {
    const ssize_t written = write(STDOUT_FILENO, line, static_cast<size_t>(size));
    (void)written;
  }
}

extern Mutex gLate;

const char* LevelName(ReZididAzi::PriorityLevel level) {
  switch (level) {
    case ReZididAzi::PRIORITY_ERROR:
      return "ERROR";
    case ReZididAzi::PRIORITY_WARN:
      return "WARN";
    case ReZididAzi::PRIORITY_INFO:
      return "INFO";
  }
  return "?";
}

struct EarlyUser {
  EarlyUser() {
    std::unique_ptr<rztest::RecordingSink> sink;
    if (std::getenv("RZ_RECORD_SINK") != nullptr) sink = std::make_unique<rztest::RecordingSink>();
    Show("before construction", gLate);
    if (sink == nullptr) return;
    for (const rztest::LogRecord& record : sink->Records()) {
      std::printf("record: %s|%s|%s|%s\n", LevelName(record.level), record.function.c_str(),
                  record.category.c_str(), record.message.c_str());
    }
    std::fflush(stdout);
  }
};

// Constructed in this order: the user first, then the mutex it uses.
EarlyUser gEarlyUser;
Mutex gLate;

// After the teardown: an ELF matter (.preinit_array, on_exit). A Windows
// DLL is detached by ExitProcess, after which no code of the program runs.
#if !defined(_WIN32)
void AfterTeardown(int, void*) {
  Show("after destruction", gLate);
  Show("logger mutex after destruction", ReZididAzi::Logger::sLoggerMutex);
}

// Runs before the initialisers of every library. A handler without owning
// module registered this early runs after the C runtime has finalised every
// module, the library's process-wide objects included.
void RegisterAfterTeardown(int, char**, char**) {
  on_exit(AfterTeardown, nullptr);
}

__attribute__((section(".preinit_array"),
               used)) void (*gRegisterAfterTeardown)(int, char**, char**) = RegisterAfterTeardown;
#endif

}  // namespace

int main() {
  const bool validInMain = gLate.IsValid() && gLate.Wait().IsOK() && !gLate.Release();
  std::printf("in main: %d\n", validInMain ? 1 : 0);
  std::fflush(stdout);
  return 0;
}
