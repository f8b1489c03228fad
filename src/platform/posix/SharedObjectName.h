// How the name of a lock shared between processes becomes the name of its
// shared-memory object.
#ifndef REZIDIDAZI_SRC_PLATFORM_POSIX_SHAREDOBJECTNAME_H
#define REZIDIDAZI_SRC_PLATFORM_POSIX_SHAREDOBJECTNAME_H

#include <limits.h>

#include <cstddef>

namespace ReZididAzi::platform {

// '/', one path component of at most NAME_MAX bytes, NUL.
constexpr size_t kSharedNameCapacity = NAME_MAX + 2;

// Writes "/rz.<uid>.<name>" to `out`, the name escaped so that it stays one
// harmless path component: bytes of [A-Za-z0-9.-] stand for themselves, any
// other byte (the escape '_' included) becomes '_' and two upper-case hex
// digits. That spelling is injective. A name whose spelling would not fit in
// NAME_MAX becomes "/rz.<uid>.~" and the 64 hex digits of its SHA-256, which
// the spelling never produces ('~' is escaped), so the two forms cannot meet.
// The uid keeps the objects of different users apart. False for a null name.
// Allocates nothing.
bool MapSharedObjectName(const char* name, unsigned long uid, char (&out)[kSharedNameCapacity]);

// Whether `entry`, a file name in the shared-memory folder (no leading '/'),
// is one that MapSharedObjectName makes for `uid`. Allocates nothing.
bool IsSharedObjectNameOf(const char* entry, unsigned long uid);

}  // namespace ReZididAzi::platform

#endif
