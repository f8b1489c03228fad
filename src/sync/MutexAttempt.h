// One test of a Mutex that reports nothing, for the library's detach step,
// which runs under the platform loader's lock: it must neither wait nor log.
#ifndef REZIDIDAZI_SRC_SYNC_MUTEXATTEMPT_H
#define REZIDIDAZI_SRC_SYNC_MUTEXATTEMPT_H

#include <ReZididAzi/Mutex.h>

namespace ReZididAzi::detail {

// True when the calling thread holds `mutex` now, also when it took over the
// hold of a thread that ended; release it with Mutex::Release.
bool TryMutexQuietly(Mutex& mutex);

}  // namespace ReZididAzi::detail

#endif
