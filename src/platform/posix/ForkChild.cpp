#include "platform/ForkChild.h"

#include <pthread.h>

namespace ReZididAzi::platform {

// glibc drops the handler when the library is unloaded.
void RunInForkChild(void (*handler)()) {
  pthread_atfork(nullptr, nullptr, handler);
}

}  // namespace ReZididAzi::platform
