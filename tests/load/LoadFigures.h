// How much load a suite puts on: a short form that ./test.sh runs in
// seconds (also under ThreadSanitizer), and the long form that
// scripts/load.sh asks for with RZ_LOAD=long.
#ifndef REZIDIDAZI_TESTS_LOAD_LOADFIGURES_H
#define REZIDIDAZI_TESTS_LOAD_LOADFIGURES_H

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace rztest {

inline bool IsLongLoad() {
  const char* const load = std::getenv("RZ_LOAD");
  return load != nullptr && std::strcmp(load, "long") == 0;
}

inline int LoadFigure(int shortForm, int longForm) {
  return IsLongLoad() ? longForm : shortForm;
}

// Prints what one load run did and how long it took, for the README's
// figures: "load: WHAT: N in S s (R per second)".
class LoadClock {
 public:
  explicit LoadClock(std::string what) : mWhat(std::move(what)) {}
  void Report(long long count) const {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
    std::printf("load: %s: %lld in %.2f s (%.0f per second)\n", mWhat.c_str(), count, seconds,
                seconds > 0 ? static_cast<double>(count) / seconds : 0.0);
    std::fflush(stdout);
  }

 private:
  std::string mWhat;
  std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
};

}  // namespace rztest

#endif
