// SHA-256, for names too long to be spelled out in a shared-memory name.
#ifndef REZIDIDAZI_SRC_PLATFORM_POSIX_SHA256_H
#define REZIDIDAZI_SRC_PLATFORM_POSIX_SHA256_H

#include <cstddef>
#include <cstdint>

namespace ReZididAzi::platform {

constexpr size_t kSha256Size = 32;

// The digest of `size` bytes at `data`. Allocates nothing.
void Sha256(const void* data, size_t size, uint8_t (&digest)[kSha256Size]);

}  // namespace ReZididAzi::platform

#endif
