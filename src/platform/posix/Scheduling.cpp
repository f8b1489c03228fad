#include "platform/posix/Scheduling.h"

#include <errno.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace ReZididAzi::platform {
namespace {

constexpr int kHighestNice = -20;
constexpr int kLowestNice = 19;

}  // namespace

int ProcessNice() {
  // -1 is a nice value too: errno tells a failure.
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
  return errno == 0 ? nice : 0;
}

int NiceFromProcess(int offset) {
  return std::clamp(ProcessNice() + offset, kHighestNice, kLowestNice);
}

void TakeProcessScheduling() {
  const pid_t self = gettid();
  if (sched_getscheduler(self) != SCHED_OTHER) {
    const sched_param parameters{};
    sched_setscheduler(self, SCHED_OTHER, &parameters);
  }
  setpriority(PRIO_PROCESS, static_cast<id_t>(self), ProcessNice());
}

void TakeLeastTimerSlack() {
  // 0 would mean the thread's default again; 1 ns is the least.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

}  // namespace ReZididAzi::platform
