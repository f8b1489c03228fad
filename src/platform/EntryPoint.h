// How the library learns that it is attached to a process and detached from
// it. The last of the process-wide objects calls these after its
// construction and at the start of its destruction. A platform whose loader
// calls an entry point of the library (DllMain) attaches and detaches there
// and does nothing here; elsewhere these are the entry point.
#ifndef REZIDIDAZI_SRC_PLATFORM_ENTRYPOINT_H
#define REZIDIDAZI_SRC_PLATFORM_ENTRYPOINT_H

namespace ReZididAzi::platform {

void ProcessObjectsConstructed();
void ProcessObjectsEnding();

}  // namespace ReZididAzi::platform

#endif
