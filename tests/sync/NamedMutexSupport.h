// Named mutexes in tests: names that no other test run uses, a name that
// the platform cannot make a mutex of and what the platform then answers,
// whether a name's object exists, and ending a holder process at once.
#ifndef REZIDIDAZI_TESTS_SYNC_NAMEDMUTEXSUPPORT_H
#define REZIDIDAZI_TESTS_SYNC_NAMEDMUTEXSUPPORT_H

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>

#include <filesystem>

#include "platform/posix/SharedObjectName.h"
#endif

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <string>

#include "ChildProcess.h"

namespace rztest {

inline unsigned long ProcessId() {
#if defined(_WIN32)
  return GetCurrentProcessId();
#else
  return static_cast<unsigned long>(getpid());
#endif
}

inline std::string UniqueMutexName(const std::string& what) {
  static std::atomic<int> counter{0};
  return "rztest.mutex." + std::to_string(ProcessId()) + "." + std::to_string(counter++) + "." +
         what;
}

#if !defined(_WIN32)
// The shared-memory file behind a named mutex.
inline std::filesystem::path SharedFileOf(const std::string& name) {
  char mapped[ReZididAzi::platform::kSharedNameCapacity];
  EXPECT_TRUE(ReZididAzi::platform::MapSharedObjectName(name.c_str(), geteuid(), mapped));
  return std::filesystem::path("/dev/shm") / (mapped + 1);
}
#endif

// Whether an object of the name exists: its shared-memory file on POSIX, a
// kernel mutex on Windows.
inline bool NameHasObject(const std::string& name) {
#if defined(_WIN32)
  const HANDLE opened = OpenMutexA(SYNCHRONIZE, FALSE, name.c_str());
  if (opened == nullptr) return false;
  CloseHandle(opened);
  return true;
#else
  return std::filesystem::exists(SharedFileOf(name));
#endif
}

// Holders that were killed leave the object of the name behind on POSIX,
// for the next opener to make afresh; Windows drops a kernel object with its
// last handle.
#if defined(_WIN32)
inline constexpr bool kKilledHoldersLeaveTheObject = false;
#else
inline constexpr bool kKilledHoldersLeaveTheObject = true;
#endif

// A hold kept past its Mutex object keeps the name's object; the test that
// made it removes what would outlive the test.
inline void RemoveKeptName([[maybe_unused]] const std::string& name) {
#if !defined(_WIN32)
  std::filesystem::remove(SharedFileOf(name));
#endif
}

// While it lives, `name` holds another kind of object, so that making a
// mutex of that name fails: a folder in place of the shared-memory file on
// POSIX, an event on Windows.
class BlockedName {
 public:
  explicit BlockedName(const std::string& name) {
#if defined(_WIN32)
    mEvent = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
    EXPECT_NE(mEvent, nullptr);
#else
    mFolder = SharedFileOf(name);
    EXPECT_TRUE(std::filesystem::create_directory(mFolder));
#endif
  }
  ~BlockedName() {
#if defined(_WIN32)
    if (mEvent != nullptr) CloseHandle(mEvent);
#else
    std::filesystem::remove(mFolder);
#endif
  }
  BlockedName(const BlockedName&) = delete;
  BlockedName& operator=(const BlockedName&) = delete;

 private:
#if defined(_WIN32)
  HANDLE mEvent = nullptr;
#else
  std::filesystem::path mFolder;
#endif
};

// Ends a holder at once: SIGKILL on POSIX, TerminateProcess on Windows.
inline void KillNow(ChildProcess& child) {
#if defined(_WIN32)
  child.Kill();
#else
  child.Kill(SIGKILL);
#endif
}

inline bool WasKilled(const ChildResult& result) {
#if defined(_WIN32)
  return result.exitCode == 137;  // the code ChildProcess::Kill ends it with
#else
  return result.signal == SIGKILL;
#endif
}

// The description of a wait on a mutex that the platform could not make:
// the wait result -1 and the error of a wait on a missing lock (EINVAL;
// ERROR_INVALID_HANDLE on Windows).
inline std::string MissingLockDescription() {
#if defined(_WIN32)
  const unsigned long error = ERROR_INVALID_HANDLE;
#else
  const unsigned long error = EINVAL;
#endif
  return "Unexpected WaitForSingleObject result: -1: " + std::to_string(error);
}

}  // namespace rztest

#endif
