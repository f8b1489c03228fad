#include "log/DiagnosisCopy.h"

#include <ReZididAzi/String.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "log/ConfigurationOptions.h"
#include "platform/FolderAccess.h"
#include "platform/LibraryFiles.h"

namespace ReZididAzi::detail {
namespace {

// Where the last part of a path or pattern starts: after its last
// separator outside braces (a pattern's %d{yyyy/MM} holds one).
std::size_t LastPartStart(std::wstring_view path) {
  std::size_t start = 0;
  int depth = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == L'{') ++depth;
    if (path[i] == L'}' && depth > 0) --depth;
    if (depth == 0 && (path[i] == L'/' || path[i] == L'\\')) start = i + 1;
  }
  return start;
}

// Where the part of a pattern that log4cxx fills in starts: the folder that
// holds its first conversion ("%d{yyyy-MM}/app.log" names a folder a
// month); a path's last part for a plain path.
std::size_t CopiedPartStart(std::wstring_view path, OptionKind kind) {
  const std::size_t percent = path.find(L'%');
  if (kind != OptionKind::FilePattern || percent == std::wstring_view::npos) {
    return LastPartStart(path);
  }
  return LastPartStart(path.substr(0, percent));
}

std::string ToUtf8(const std::wstring& text) {
  return String(text.c_str()).GetAscii();
}

}  // namespace

bool DiagnosisCopy::Begin() {
  End();
  mActive = true;
  mFolder = platform::MakePrivateFolder();
  return !mFolder.empty();
}

void DiagnosisCopy::Redirect(const Log4cxxApi& api, PropertySet& properties) {
  std::vector<std::pair<std::wstring, std::wstring>> changes;
  for (const auto& [key, value] : properties.Entries()) {
    const OptionKind kind = KindOfKey(key);
    if (kind != OptionKind::FilePath && kind != OptionKind::FilePattern) continue;
    // A folder a copy, so that two options with one file name stay apart.
    const std::string folder =
        mFolder + platform::kPathSeparator + std::to_string(mCopies.size() + 1);
    std::error_code ignored;
    std::filesystem::create_directory(std::filesystem::u8path(folder), ignored);
    const std::size_t start = CopiedPartStart(value, kind);
    const std::wstring part = value.substr(start);
    const std::string copy =
        folder + platform::kPathSeparator + ToUtf8(part.empty() ? L"log" : part);
    char real[platform::kPathCapacity * 4] = {};
    const bool read = kind == OptionKind::FilePath &&
                      api.readOption(Log4cxxReading::FilePath, value.c_str(), real, sizeof real);
    mCopies.push_back(
        Copy{copy, read ? std::string(real) : ToUtf8(value), ToUtf8(value.substr(0, start)), key});
    changes.emplace_back(key, String(copy.c_str()).GetUnicode());
  }
  for (auto& [key, copy] : changes) {
    properties.Put(key, std::move(copy), properties.Line(key));
  }
  // A start leaves the threshold at ALL where the file sets none.
  const std::wstring* const threshold = properties.Find(L"log4j.threshold");
  char level[64] = {};
  if (threshold != nullptr) {
    api.readOption(Log4cxxReading::RepositoryThreshold, threshold->c_str(), level, sizeof level);
  }
  mThreshold = level[0] != '\0' ? level : "ALL";
  // No record of the diagnosis reaches an output: an appender that sends
  // records (to syslog, a socket, a mail server) would deliver them for real.
  properties.Put(L"log4j.threshold", L"OFF", properties.Line(L"log4j.threshold"));
}

const DiagnosisCopy::Copy* DiagnosisCopy::Source(const std::string& held,
                                                 std::string& filled) const {
  filled.clear();
  for (const Copy& copy : mCopies) {
    if (copy.path == held) return &copy;
  }
  const std::string prefix = mFolder + platform::kPathSeparator;
  if (mFolder.empty() || held.compare(0, prefix.size(), prefix) != 0) return nullptr;
  const std::size_t end = held.find_first_of(platform::kPathSeparators, prefix.size());
  const std::size_t number =
      end == std::string::npos ? 0 : std::strtoul(held.c_str() + prefix.size(), nullptr, 10);
  if (number == 0 || number > mCopies.size()) return nullptr;
  filled = held.substr(end + 1);
  return &mCopies[number - 1];
}

// A file that log4cxx named after a copied pattern (a rolling policy's
// current file) lies where the real pattern puts it.
std::string DiagnosisCopy::RealFile(const std::string& held) const {
  std::string filled;
  const Copy* const copy = Source(held, filled);
  if (copy == nullptr) return held;
  return copy->path == held ? copy->real : copy->realFolder + filled;
}

std::wstring DiagnosisCopy::KeyOf(const std::string& held) const {
  std::string filled;
  const Copy* const copy = Source(held, filled);
  return copy == nullptr ? std::wstring() : copy->key;
}

void DiagnosisCopy::End() {
  if (!mFolder.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::u8path(mFolder), ignored);
  }
  mActive = false;
  std::string().swap(mFolder);
  std::string().swap(mThreshold);
  std::vector<Copy>().swap(mCopies);
}

}  // namespace ReZididAzi::detail
