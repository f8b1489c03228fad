// On POSIX the library's exit step, registered with atexit after each load
// of log4cxx, runs before log4cxx's own objects are destroyed: the binding
// has nothing to add.
#include "platform/BindingEnd.h"

namespace ReZididAzi::platform {

void CallAtProcessEnd(void (* /*onEnd*/)()) {}

}  // namespace ReZididAzi::platform
