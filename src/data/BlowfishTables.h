// The published initial tables of Blowfish.
#ifndef REZIDIDAZI_SRC_DATA_BLOWFISHTABLES_H
#define REZIDIDAZI_SRC_DATA_BLOWFISHTABLES_H

#include <cstdint>

namespace ReZididAzi::detail {

// The fractional hexadecimal digits of pi: the first 18 words, then the next
// 1024 as the four S-boxes in order.
extern const uint32_t kInitialP[18];
extern const uint32_t kInitialS[4][256];

}  // namespace ReZididAzi::detail

#endif
