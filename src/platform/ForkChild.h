// Work for the child of a fork: there only the thread that forked runs, and
// what the other threads were doing stays as they left it, never to end.
#ifndef REZIDIDAZI_SRC_PLATFORM_FORKCHILD_H
#define REZIDIDAZI_SRC_PLATFORM_FORKCHILD_H

namespace ReZididAzi::platform {

// From now on, `handler` runs in the child of every fork of this process, on
// the forking thread, before fork returns there; it may touch only memory.
// Nothing where processes do not fork. Never logs.
void RunInForkChild(void (*handler)());

}  // namespace ReZididAzi::platform

#endif
