// Futex calls on 32-bit words: the sleeping part of the events and
// semaphores. A word in memory shared between processes takes the shared
// form.
#ifndef REZIDIDAZI_SRC_PLATFORM_POSIX_FUTEX_H
#define REZIDIDAZI_SRC_PLATFORM_POSIX_FUTEX_H

#include <time.h>

#include <cstdint>

namespace ReZididAzi::platform {

enum class FutexScope { kProcess, kShared };

// Sleeps while `*word` holds `expected`, until woken or past `deadline` (an
// absolute CLOCK_MONOTONIC time; null for no limit). 0, or the errno:
// EAGAIN when the word had changed, EINTR, ETIMEDOUT. A wake may also be
// spurious: callers look at the word again.
int FutexWait(uint32_t* word, uint32_t expected, const timespec* deadline, FutexScope scope);

// Wakes up to `count` sleepers of `word`. Waking a word whose owner has gone
// meanwhile is harmless: its next user sees a spurious wake.
void FutexWake(uint32_t* word, int count, FutexScope scope);

inline uint32_t LoadWord(const uint32_t& word) {
  return __atomic_load_n(&word, __ATOMIC_SEQ_CST);
}
inline void StoreWord(uint32_t& word, uint32_t value) {
  __atomic_store_n(&word, value, __ATOMIC_SEQ_CST);
}

}  // namespace ReZididAzi::platform

#endif
