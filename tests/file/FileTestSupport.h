// Temporary folders, environment changes and file contents for the file
// suites, in portable C++ so that the suites run on both platforms.
#ifndef REZIDIDAZI_TESTS_FILE_FILETESTSUPPORT_H
#define REZIDIDAZI_TESTS_FILE_FILETESTSUPPORT_H

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace filetest {

namespace fs = std::filesystem;

// A fresh folder below the system's temporary folder, removed with all it
// holds.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    mPath = fs::temp_directory_path() /
            ("rz-file-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    fs::create_directories(mPath);
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::permissions(mPath, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(mPath, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& Path() const {
    return mPath;
  }
  // The path of `name` (UTF-8) inside the folder, in the narrow form the
  // platform's narrow calls take.
  std::string operator/(const std::string& name) const {
    return (mPath / fs::u8path(name)).string();
  }
  // The folder's path as UTF-8, the narrow form of a String.
  std::string Utf8() const {
    return mPath.u8string();
  }

 private:
  fs::path mPath;
};

inline void SetVariable(const char* name, const char* value) {
#if defined(_WIN32)
  _putenv_s(name, value != nullptr ? value : "");
#else
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
#endif
}

// Sets or unsets variables for one scope; the old values come back after.
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ~ScopedEnvironment() {
    for (auto it = mSaved.rbegin(); it != mSaved.rend(); ++it) {
      SetVariable(it->first.c_str(), it->second ? it->second->c_str() : nullptr);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  // A null value unsets the variable.
  void Set(const char* name, const char* value) {
    const char* old = getenv(name);
    mSaved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    SetVariable(name, value);
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

inline void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(fs::u8path(path), std::ios::binary) << content;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(fs::u8path(path), std::ios::binary);
  std::string content;
  char block[4096];
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    content.append(block, static_cast<size_t>(in.gcount()));
  }
  return content;
}

}  // namespace filetest

#endif
