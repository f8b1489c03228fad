// A memory barrier that every thread of the process passes at the request of
// one thread. It lets threads that announce what they read use plain stores,
// while the rare thread that needs the ordering pays for it.
#ifndef REZIDIDAZI_SRC_PLATFORM_PROCESSBARRIER_H
#define REZIDIDAZI_SRC_PLATFORM_PROCESSBARRIER_H

namespace ReZididAzi::platform {

// Prepares the barrier; true when the platform has one. Called once, before
// any thread relies on it. Never logs.
bool EnableProcessBarrier();

// Once enabled: returns after every thread of the process has executed a
// full memory barrier since the call began, so that each thread's stores
// before that point are visible to the caller, and each thread's loads
// after it see the caller's stores made before the call. Also when the
// platform refuses the barrier later on (slower then): the threads keep
// relying on it.
void ProcessBarrier();

}  // namespace ReZididAzi::platform

#endif
