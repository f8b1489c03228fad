// Overwriting secrets so that the compiler cannot drop the stores.
#ifndef REZIDIDAZI_SRC_DATA_SECUREWIPE_H
#define REZIDIDAZI_SRC_DATA_SECUREWIPE_H

#include <cstddef>

namespace ReZididAzi::detail {

// Zeroes `size` bytes through volatile stores, which no optimisation removes.
inline void SecureWipe(void* data, size_t size) {
  volatile unsigned char* bytes = static_cast<volatile unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) bytes[i] = 0;
}

// Makes the stores already done to `data` count as observed, so that they
// survive even right before the object's lifetime ends.
inline void KeepStores(const void* data) {
  __asm__ __volatile__("" : : "r"(data) : "memory");
}

}  // namespace ReZididAzi::detail

#endif
