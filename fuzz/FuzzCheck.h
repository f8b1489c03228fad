// What a fuzz target does when the code under test disagrees with what it
// holds it against: it names the check and stops, so that libFuzzer keeps
// the input as a finding.
#ifndef REZIDIDAZI_FUZZ_FUZZCHECK_H
#define REZIDIDAZI_FUZZ_FUZZCHECK_H

#include <cstdio>
#include <cstdlib>

namespace ReZididAzi::fuzz {

inline void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// The same, naming where the check ran (for example the converter's path).
inline void Check(bool holds, const char* what, const char* where) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s (%s)\n", what, where);
  std::abort();
}

}  // namespace ReZididAzi::fuzz

#endif
