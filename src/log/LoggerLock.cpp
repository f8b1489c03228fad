/*
 * Chooses by the library's state between waiting for the mutex, one quiet attempt and no hold.
 */
#include "log/LoggerLock.h"

#include "log/LibraryModule.h"
#include "platform/DebugOutput.h"
#include "sync/MutexAttempt.h"

namespace ReZididAzi::detail {

LoggerLock::LoggerLock() {
  // Comes first so that detaching never reaches the waiting branch.
  if (IsLibraryDetaching()) {
    mHeldQuietly = TryMutexQuietly(Logger::sLoggerMutex);
    return;
  }
  if (IsLibraryAttached()) {
    mScope.emplace(Logger::sLoggerMutex, 0);
    return;
  }
  platform::DebugOutput(
      "ReZididAzi::Logger: the logger mutex does not exist (library not attached); the logger "
      "is inert");
}

LoggerLock::~LoggerLock() {
  // A quiet hold has no LockScope to release it.
  if (mHeldQuietly) Logger::sLoggerMutex.Release();
}

}  // namespace ReZididAzi::detail
