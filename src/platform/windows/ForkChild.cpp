#include "platform/ForkChild.h"

namespace ReZididAzi::platform {

// A Windows process never forks.
void RunInForkChild(void (*)()) {}

}  // namespace ReZididAzi::platform
