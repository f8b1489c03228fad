// Windows has FlushProcessWriteBuffers, but Wine's does nothing (checked on
// Wine 8.0), and this backend is tested under Wine: the threads that
// announce what they read order their own stores here.
#include "platform/ProcessBarrier.h"

namespace ReZididAzi::platform {

bool EnableProcessBarrier() {
  return false;
}

void ProcessBarrier() {}

}  // namespace ReZididAzi::platform
