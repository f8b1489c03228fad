#include "log/DiagnosisCopy.h"

#include <ReZididAzi/String.h>

#include <filesystem>
#include <system_error>

#include "log/ConfigurationOptions.h"
#include "platform/FolderAccess.h"
#include "platform/LibraryFiles.h"

namespace ReZididAzi::detail {
namespace {

// The last part of a path or pattern, after either separator.
std::wstring LastPart(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"/\\");
  const std::wstring part = slash == std::wstring::npos ? path : path.substr(slash + 1);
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

std::string DiagnosisCopy::RealFile(const std::string& held) const {
  for (const auto& [copy, real] : mCopies) {
    if (copy == held) return real;
  }
  return held;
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
