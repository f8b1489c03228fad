// The answer of a platform wait, in the library's numbering of wait results
// (the Windows one), so that one table maps it on every platform.
#ifndef REZIDIDAZI_SRC_PLATFORM_WAITANSWER_H
#define REZIDIDAZI_SRC_PLATFORM_WAITANSWER_H

namespace ReZididAzi::platform {

constexpr unsigned int kWaitSignalled = 0;        // WAIT_OBJECT_0
constexpr unsigned int kWaitTimedOut = 0x102;     // WAIT_TIMEOUT
constexpr unsigned int kWaitFailed = 0xFFFFFFFF;  // WAIT_FAILED

// A timeout that means no limit (INFINITE).
constexpr unsigned int kNoTimeLimit = 0xFFFFFFFF;

struct WaitAnswer {
  unsigned int result;  // one of the values above, or what the platform answered
  unsigned int error;   // the platform's error code of a failed wait, else 0
};

}  // namespace ReZididAzi::platform

#endif
