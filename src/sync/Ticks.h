// Turning the ticks of a counter into microseconds.
#ifndef REZIDIDAZI_SRC_SYNC_TICKS_H
#define REZIDIDAZI_SRC_SYNC_TICKS_H

namespace ReZididAzi::detail {

// counter × 10^6 / frequency, truncating, split so that the product cannot
// leave the signed 64-bit range however long the system runs.
inline long long ScaleToMicroseconds(long long counter, long long frequency) {
  constexpr long long kMicrosecondsPerSecond = 1000000;
  const long long seconds = counter / frequency;
  const long long rest = counter % frequency;
  return seconds * kMicrosecondsPerSecond + rest * kMicrosecondsPerSecond / frequency;
}

}  // namespace ReZididAzi::detail

#endif
