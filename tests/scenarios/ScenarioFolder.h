// A temporary folder laid out as the library's own folder, from which a
// scenario program runs in a fresh process.
#ifndef REZIDIDAZI_TESTS_SCENARIOFOLDER_H
#define REZIDIDAZI_TESTS_SCENARIOFOLDER_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace rztest {

// The folder holds a copy of the library (under its soname), the binding
// module, the scenario programs (whose run path is their own folder), and
// log4cxx at its fixed place as the test asks. The child's environment is
// cleared of QV_LOG_CONFIG, and HOME and XDG_CONFIG_HOME point into the
// folder, so that nothing outside it is read or written.
class ScenarioFolder {
 public:
  enum class Log4cxx { Linked, Absent, NotALibrary };

  explicit ScenarioFolder(Log4cxx log4cxx = Log4cxx::Linked) {
    namespace fs = std::filesystem;
    const fs::path root = mDir.Path();
    fs::copy_file(RZ_LIBRARY_FILE, root / RZ_LIBRARY_SONAME);
    fs::copy_file(RZ_BINDING_FILE, root / fs::path(RZ_BINDING_FILE).filename());
    for (const char* program :
         {"logger_scenario", "logger_exit_scenario", "logger_exit_probe.so",
          "logger_log4cxx_scenario", "log_fault_scenario", "logging_plugin.so"}) {
      const fs::path from = fs::path(RZ_SCENARIO_DIR) / program;
      if (fs::exists(from)) fs::copy_file(from, root / program);
    }
    fs::create_directories(root / "home");
    const fs::path place = root / "log4cxx/x64/Release";
    if (log4cxx == Log4cxx::Absent) return;
    fs::create_directories(place);
    if (log4cxx == Log4cxx::Linked) {
      fs::create_symlink(RZ_LOG4CXX_FILE, place / "liblog4cxx.so");
    } else {
      WriteFile("log4cxx/x64/Release/liblog4cxx.so", "this is not a shared library\n");
    }
  }

  const std::filesystem::path& Path() const {
    return mDir.Path();
  }
  std::string At(const std::string& relative) const {
    return (mDir.Path() / relative).string();
  }

  void WriteFile(const std::string& relative, const std::string& content) const {
    const std::filesystem::path path = mDir.Path() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }

  std::string ReadFile(const std::string& relative) const {
    std::ifstream in(mDir.Path() / relative, std::ios::binary);
    std::ostringstream content;
    if (in) content << in.rdbuf();
    return content.str();
  }

  // Runs a program of the folder; `env` values set variables (kUnset removes).
  ChildResult Run(const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& env = {},
                  const char* program = "logger_scenario") const {
    ChildProcess child(At(program));
    for (const std::string& arg : args) child.Arg(arg);
    child.Unset("QV_LOG_CONFIG");
    child.Env("HOME", At("home"));
    child.Env("XDG_CONFIG_HOME", At("home/.config"));
    for (const auto& [name, value] : env) {
      if (value == kUnset) {
        child.Unset(name);
      } else {
        child.Env(name, value);
      }
    }
    return child.Run();
  }

 private:
  TempDir mDir;
};

// log4cxx 1.0 destroys its rolling-file appender through a base of another
// size (inside log4cxx, at its exit clean-up); AddressSanitizer would stop
// the child there. For the scenarios that use that appender.
inline std::map<std::string, std::string> RollingFileAppenderEnvironment() {
  const char* options = std::getenv("ASAN_OPTIONS");
  std::string value = options != nullptr ? options : "";
  if (!value.empty()) value += ":";
  return {{"ASAN_OPTIONS", value + "new_delete_type_mismatch=0"}};
}

// How often `needle` occurs in `text`.
inline size_t CountOf(const std::string& text, const std::string& needle) {
  size_t count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
    ++count;
  }
  return count;
}

// The lines of a text, without their line ends.
inline std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace rztest

#endif
