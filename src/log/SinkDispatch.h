// How a Logger hands one record to the registered sinks.
#ifndef REZIDIDAZI_SRC_LOG_SINKDISPATCH_H
#define REZIDIDAZI_SRC_LOG_SINKDISPATCH_H

#include <ReZididAzi/Logger.h>

namespace ReZididAzi::detail {

// Calls Write on every registered sink, in registration order, on this
// thread. Safe against sinks registered or removed on other threads meanwhile.
void DispatchToSinks(PriorityLevel level, const char* file, unsigned int line, const char* function,
                     const char* category, const char* message);

}  // namespace ReZididAzi::detail

#endif
