// Waits until another thread sleeps inside a wait, so that a test knows a
// waiter was already blocked when it released something.
#ifndef REZIDIDAZI_TESTS_SYNC_BLOCKEDWAIT_H
#define REZIDIDAZI_TESTS_SYNC_BLOCKEDWAIT_H

#include <chrono>
#include <string>
#include <thread>

#include "Signal.h"

#ifndef _WIN32
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#endif

namespace rztest {

#ifndef _WIN32
// The thread `tid` of process `pid` sleeps in a futex call: the only call a
// wait of the library blocks in (its own lock is free meanwhile).
inline bool IsInFutexWait(long pid, long tid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/syscall");
  long call = -1;
  return static_cast<bool>(in >> call) && call == SYS_futex;
}
#endif

// True once the thread blocks; false when the bound passed first. Windows
// shows no such thing to a test: there it gives the thread time to block.
inline bool AwaitBlocked(long pid, long tid) {
#ifdef _WIN32
  (void)pid;
  (void)tid;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return true;
#else
  const auto bound = std::chrono::steady_clock::now() + kGenerousBound;
  while (!IsInFutexWait(pid, tid)) {
    if (std::chrono::steady_clock::now() > bound) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
#endif
}

inline bool AwaitBlocked(unsigned long tid) {
#ifdef _WIN32
  return AwaitBlocked(0, static_cast<long>(tid));
#else
  return AwaitBlocked(static_cast<long>(getpid()), static_cast<long>(tid));
#endif
}

}  // namespace rztest

#endif
