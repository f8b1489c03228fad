// One system call for the two texts of a path: the A call with narrow text
// (the ANSI code page, as callers of the narrow forms expect), the W call
// with the wide form of a String.
#ifndef REZIDIDAZI_SRC_PLATFORM_WINDOWS_PATHCALL_H
#define REZIDIDAZI_SRC_PLATFORM_WINDOWS_PATHCALL_H

#include "platform/PathText.h"

namespace ReZididAzi::platform {

template <typename NarrowCall, typename WideCall>
auto CallWithPath(const PathText& path, NarrowCall narrow, WideCall wide) {
  return path.Narrow() != nullptr ? narrow(path.Narrow()) : wide(path.Text()->GetUnicode());
}

}  // namespace ReZididAzi::platform

#endif
