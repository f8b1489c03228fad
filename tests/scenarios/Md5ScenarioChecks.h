// What the MD5 scenarios print and count: one line per check.
#ifndef REZIDIDAZI_TESTS_SCENARIOS_MD5SCENARIOCHECKS_H
#define REZIDIDAZI_TESTS_SCENARIOS_MD5SCENARIOCHECKS_H

#include <ReZididAzi/MD5.h>

#include <cstdio>

namespace rztest {

inline int gFailedChecks = 0;

// Prints "ok" or "FAIL" and what was checked.
inline void Expect(bool holds, const char* what) {
  std::printf("%s %s\n", holds ? "ok  " : "FAIL", what);
  if (!holds) ++gFailedChecks;
}

inline bool IsInstallationError(ReZididAzi::MD5& md5) {
  return md5.Init().GetCode() == ReZididAzi::INSTALLATION_ERROR;
}

// The exit code of a scenario: 0 when every check held.
inline int ScenarioExitCode() {
  return gFailedChecks == 0 ? 0 : 1;
}

}  // namespace rztest

#endif
