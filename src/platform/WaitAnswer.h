// What a platform wait on a lock or a signal answers, before the library
// maps it to a Result and its records.
#ifndef REZIDIDAZI_SRC_PLATFORM_WAITANSWER_H
#define REZIDIDAZI_SRC_PLATFORM_WAITANSWER_H

namespace ReZididAzi::platform {

// The timeout that waits without limit (the platform's INFINITE); 0 tests
// once without blocking.
constexpr unsigned int kWaitWithoutLimit = 0xFFFFFFFF;

enum class WaitOutcome {
  kAcquired,
  // The previous owner ended while holding the lock; the caller owns it now
  // and the platform has made it usable again.
  kAbandoned,
  kTimedOut,
  kFailed,
};

struct WaitAnswer {
  WaitOutcome outcome;
  // For kFailed: the wait's own result as a signed number (WAIT_FAILED is
  // -1), and the operating system's error code. 0 otherwise.
  int result;
  unsigned int error;
};

inline constexpr WaitAnswer kAcquiredAnswer{WaitOutcome::kAcquired, 0, 0};
inline constexpr WaitAnswer kTimedOutAnswer{WaitOutcome::kTimedOut, 0, 0};

}  // namespace ReZididAzi::platform

#endif
