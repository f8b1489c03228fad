// How a Logger hands one record to the registered sinks.
#ifndef REZIDIDAZI_SRC_LOG_SINKDISPATCH_H
#define REZIDIDAZI_SRC_LOG_SINKDISPATCH_H

#include <ReZididAzi/Logger.h>

namespace ReZididAzi::detail {

// Calls Write on every registered sink, in registration order, on this
// thread. Safe against sinks registered or removed on other threads meanwhile.
void DispatchToSinks(PriorityLevel level, const char* file, unsigned int line, const char* function,
                     const char* category, const char* message);

// Whether a record dispatched now may reach a sink: false only when the
// registry exists and holds none, or is out of reach. (A record that would
// create the registry counts as reaching it.) A sink registered on another
// thread meanwhile is as if registered just after the record.
bool SinksMayReceive();

}  // namespace ReZididAzi::detail

#endif
