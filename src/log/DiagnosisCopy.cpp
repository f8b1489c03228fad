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

std::wstring LastPart(const std::wstring& path) {
  const std::wstring part = path.substr(LastPartStart(path));
  return part.empty() ? L"log" : part;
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
    // Numbered, so that two options with one file name stay apart.
    const std::string copy = mFolder + platform::kPathSeparator +
                             std::to_string(mCopies.size() + 1) + "-" + ToUtf8(LastPart(value));
    char real[platform::kPathCapacity * 4] = {};
    const bool read = kind == OptionKind::FilePath &&
                      api.readOption(Log4cxxReading::FilePath, value.c_str(), real, sizeof real);
    mCopies.emplace_back(copy, read ? std::string(real) : ToUtf8(value));
    changes.emplace_back(key, String(copy.c_str()).GetUnicode());
  }
  for (auto& [key, copy] : changes) {
    properties.Put(key, std::move(copy), properties.Line(key));
  }
}

// A file that log4cxx named after a copied pattern (a rolling policy's
// current file) lies in the real pattern's folder.
std::string DiagnosisCopy::RealFile(const std::string& held) const {
  for (const auto& [copy, real] : mCopies) {
    if (copy == held) return real;
  }
  const std::string prefix = mFolder + platform::kPathSeparator;
  if (mFolder.empty() || held.compare(0, prefix.size(), prefix) != 0) return held;
  const std::size_t dash = held.find('-', prefix.size());
  const std::size_t number =
      dash == std::string::npos ? 0 : std::strtoul(held.c_str() + prefix.size(), nullptr, 10);
  if (number == 0 || number > mCopies.size()) return held;
  const std::string& real = mCopies[number - 1].second;
  const std::wstring wide = String(real.c_str()).GetUnicode();
  return ToUtf8(wide.substr(0, LastPartStart(wide))) + held.substr(dash + 1);
}

void DiagnosisCopy::End() {
  if (!mFolder.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::u8path(mFolder), ignored);
  }
  mActive = false;
  std::string().swap(mFolder);
  std::vector<std::pair<std::string, std::string>>().swap(mCopies);
}

}  // namespace ReZididAzi::detail
