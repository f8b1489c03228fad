/*
 * Issues the futex system call directly. Waiter and waker of one word must pass the same scope:
 * the kernel keys private and shared futexes differently, so a mismatched wake finds no sleeper.
 */
#include "platform/posix/Futex.h"

#include <errno.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ReZididAzi::platform {
namespace {

int Privacy(FutexScope scope) {
  return scope == FutexScope::kProcess ? FUTEX_PRIVATE_FLAG : 0;
}

}  // namespace

int FutexWait(uint32_t* word, uint32_t expected, const timespec* deadline, FutexScope scope) {
  // The bitset form takes an absolute deadline on CLOCK_MONOTONIC.
  const long answer = syscall(SYS_futex, word, FUTEX_WAIT_BITSET | Privacy(scope), expected,
                              deadline, nullptr, FUTEX_BITSET_MATCH_ANY);
  // syscall answers -1 on failure and leaves the reason in errno.
  return answer == 0 ? 0 : errno;
}

void FutexWake(uint32_t* word, int count, FutexScope scope) {
  syscall(SYS_futex, word, FUTEX_WAKE | Privacy(scope), count, nullptr, nullptr, 0);
}

}  // namespace ReZididAzi::platform
