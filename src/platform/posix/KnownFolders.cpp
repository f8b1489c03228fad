// Known folders as the .NET runtime maps them on Unix: the XDG base and user
// folders below the home folder.
#include "platform/KnownFolders.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace ReZididAzi::platform {
namespace {

// $HOME, else the password database's entry of the user.
bool HomeFolder(std::string& home) {
  const char* fromEnvironment = ::getenv("HOME");
  if (fromEnvironment != nullptr && fromEnvironment[0] != '\0') {
    home = fromEnvironment;
    return true;
  }
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry;
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] == '\0') {
    return false;
  }
  home = found->pw_dir;
  return true;
}

// An XDG base variable when it holds an absolute path (relative ones are
// invalid and ignored), else the home folder's `fallback`.
std::string BaseFolder(const char* variable, const std::string& home, const char* fallback) {
  const char* value = ::getenv(variable);
  if (value != nullptr && value[0] == '/') return value;
  return home + "/" + fallback;
}

// The value of `key` in user-dirs.dirs ("$HOME/..." or an absolute path in
// double quotes), or empty.
std::string ReadUserDir(const std::string& file, const std::string& home, const std::string& key) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line.compare(at, key.size(), key) != 0) continue;
    at = line.find_first_not_of(" \t", at + key.size());
    if (at == std::string::npos || line[at] != '=') continue;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line[at] != '"') continue;
    const size_t end = line.find('"', at + 1);
    if (end == std::string::npos) continue;
    const std::string value = line.substr(at + 1, end - at - 1);
    // Relative to the home folder, or absolute; anything else is skipped.
    const std::string homePrefix = "$HOME/";
    if (value.compare(0, homePrefix.size(), homePrefix) == 0) {
      if (value.size() > homePrefix.size()) return home + "/" + value.substr(homePrefix.size());
    } else if (!value.empty() && value[0] == '/') {
      return value;
    }
  }
  return {};
}

std::string UserFolder(const std::string& home, const char* key, const char* fallback) {
  const std::string config = BaseFolder("XDG_CONFIG_HOME", home, ".config");
  std::string folder = ReadUserDir(config + "/user-dirs.dirs", home, key);
  return folder.empty() ? home + "/" + fallback : folder;
}

bool Resolve(int csidl, std::string& folder) {
  if (csidl == kCsidlCommonAppData) {
    folder = "/usr/share";
    return true;
  }
  std::string home;
  if (!HomeFolder(home)) return false;
  switch (csidl) {
    case kCsidlAppData:
      folder = BaseFolder("XDG_CONFIG_HOME", home, ".config");
      return true;
    case kCsidlLocalAppData:
      folder = BaseFolder("XDG_DATA_HOME", home, ".local/share");
      return true;
    case kCsidlPersonal:
      folder = UserFolder(home, "XDG_DOCUMENTS_DIR", "Documents");
      return true;
    case kCsidlDesktop:
    case kCsidlDesktopDirectory:
      folder = UserFolder(home, "XDG_DESKTOP_DIR", "Desktop");
      return true;
    case kCsidlMyMusic:
      folder = UserFolder(home, "XDG_MUSIC_DIR", "Music");
      return true;
    case kCsidlMyVideo:
      folder = UserFolder(home, "XDG_VIDEOS_DIR", "Videos");
      return true;
    case kCsidlMyPictures:
      folder = UserFolder(home, "XDG_PICTURES_DIR", "Pictures");
      return true;
    case kCsidlTemplates:
      folder = UserFolder(home, "XDG_TEMPLATES_DIR", "Templates");
      return true;
    case kCsidlProfile:
      folder = home;
      return true;
    default:
      return false;
  }
}

}  // namespace

bool GetKnownFolder(int csidl, std::string& folder) {
  std::string found;
  if (!Resolve(csidl & ~kCsidlFlagMask, found)) return false;
  while (found.size() > 1 && found.back() == '/') found.pop_back();
  if ((csidl & kCsidlFlagCreate) != 0) {
    std::error_code error;
    std::filesystem::create_directories(found, error);
    if (!std::filesystem::is_directory(found, error)) return false;
  }
  folder = found;
  return true;
}

}  // namespace ReZididAzi::platform
