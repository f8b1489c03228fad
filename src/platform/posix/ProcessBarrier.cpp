// The process barrier on Linux: membarrier's private expedited command,
// which interrupts the processors that run threads of this process.
#include "platform/ProcessBarrier.h"

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ReZididAzi::platform {
namespace {

long Membarrier(int command) {
  return ::syscall(SYS_membarrier, command, 0, 0);
}

}  // namespace

// Missing on kernels before 4.14 and where a filter refuses the call.
bool EnableProcessBarrier() {
  const long commands = Membarrier(MEMBARRIER_CMD_QUERY);
  if (commands < 0 || (commands & MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0) return false;
  return Membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0;
}

void ProcessBarrier() {
  Membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED);
}

}  // namespace ReZididAzi::platform
