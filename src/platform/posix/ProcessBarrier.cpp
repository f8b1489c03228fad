// The process barrier on Linux: membarrier's private expedited command,
// which interrupts the processors that run threads of this process.
#include "platform/ProcessBarrier.h"

#include <linux/membarrier.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ReZididAzi::platform {
namespace {

long Membarrier(int command) {
  return ::syscall(SYS_membarrier, command, 0, 0);
}

// The calling thread runs on each processor in turn. Once it runs on one,
// whatever thread of this process ran there before has been switched out,
// and a switch of threads is a full barrier on that processor (as membarrier
// itself relies on); a thread switched in later sees what the caller stored
// before. A processor that the thread may not use (EINVAL: outside its
// cpuset, or offline) runs no thread of this process.
void RunOnEveryProcessor() {
  cpu_set_t own;
  if (sched_getaffinity(0, sizeof own, &own) != 0) return;
  const long processors = sysconf(_SC_NPROCESSORS_CONF);
  for (int processor = 0; processor < processors && processor < CPU_SETSIZE; ++processor) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processor, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) continue;
    while (sched_getcpu() != processor) sched_yield();
  }
  sched_setaffinity(0, sizeof own, &own);
}

}  // namespace

// Missing on kernels before 4.14 and where a filter refuses the call.
bool EnableProcessBarrier() {
  const long commands = Membarrier(MEMBARRIER_CMD_QUERY);
  if (commands < 0 || (commands & MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0) return false;
  return Membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0;
}

// A filter installed after the barrier was enabled (a sandbox the program
// enters later) may refuse membarrier; the dispatches under way announce
// with plain stores all the same, so the barrier is made another way.
void ProcessBarrier() {
  if (Membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED) != 0) RunOnEveryProcessor();
}

}  // namespace ReZididAzi::platform
