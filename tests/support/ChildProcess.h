// Fresh-process helpers for tests: run a program, capture what it printed,
// and make temporary folders. ChildProcess has a form for each platform.
#ifndef REZIDIDAZI_TESTS_CHILDPROCESS_H
#define REZIDIDAZI_TESTS_CHILDPROCESS_H

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "EnvironmentVariable.h"

namespace rztest {

struct ChildResult {
  int exitCode = -1;  // exit status, or -1 when killed by a signal or not started
  int signal = 0;     // the signal that ended it, or 0 (always 0 on Windows)
  std::string out;    // standard output
  std::string err;    // standard error
};

// Environment changes for the child: a value sets a variable, the marker
// kUnset removes it.
inline const char* const kUnset = "\x01unset";

// The program, its arguments and its environment changes.
template <class Derived>
class ChildCommand {
 public:
  explicit ChildCommand(std::string program) : mProgram(std::move(program)) {}

  Derived& Arg(std::string arg) {
    mArgs.push_back(std::move(arg));
    return static_cast<Derived&>(*this);
  }
  Derived& Env(const std::string& name, const std::string& value) {
    mEnv[name] = value;
    return static_cast<Derived&>(*this);
  }
  Derived& Unset(const std::string& name) {
    mEnv[name] = kUnset;
    return static_cast<Derived&>(*this);
  }

 protected:
  std::string mProgram;
  std::vector<std::string> mArgs;
  std::map<std::string, std::string> mEnv;
};

// A temporary folder removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir() {
    namespace fs = std::filesystem;
    std::random_device random;
    for (int attempt = 0; attempt < 100 && mPath.empty(); ++attempt) {
      const fs::path candidate = fs::temp_directory_path() / ("rztest-" + std::to_string(random()));
      std::error_code error;
      if (fs::create_directory(candidate, error)) mPath = candidate;
    }
  }
  ~TempDir() {
    std::error_code ignored;
    if (!mPath.empty()) std::filesystem::remove_all(mPath, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const {
    return mPath;
  }

 private:
  std::filesystem::path mPath;
};

}  // namespace rztest

#ifdef _WIN32
#include "ChildProcessWindows.h"
#else
#include "ChildProcessPosix.h"
#endif

#endif
