// Directory listing through opendir and readdir; the extension filter is a
// case-sensitive suffix test, as the platform's names are case-sensitive.
#include "platform/DirectorySearch.h"

#include <dirent.h>

#include <cstring>
#include <string>

#include "string/FileSystemText.h"

namespace ReZididAzi::platform {

namespace {

struct DirClose {
  void operator()(DIR* dir) const {
    ::closedir(dir);
  }
};

}  // namespace

struct SearchHandle {
  std::unique_ptr<DIR, DirClose> dir;
  // "." and the extension; empty when every entry matches.
  std::string suffix;
};

void SearchHandleClose::operator()(SearchHandle* search) const {
  delete search;
}

namespace {

bool Matches(const char* name, const std::string& suffix) {
  const size_t length = std::strlen(name);
  return length >= suffix.size() &&
         std::memcmp(name + length - suffix.size(), suffix.data(), suffix.size()) == 0;
}

// A readdir failure ends the listing like its end does.
bool ReadMatching(SearchHandle& search, String& name) {
  while (const dirent* entry = ::readdir(search.dir.get())) {
    if (Matches(entry->d_name, search.suffix)) {
      detail::SetFileSystemName(name, entry->d_name);
      return true;
    }
  }
  return false;
}

}  // namespace

SearchStart OpenSearch(const String& directory, const String* extension, SearchPtr& search,
                       String& name) {
  SearchPtr opened(new SearchHandle);
  // Names are bytes here: a listed name that is not UTF-8 must open again.
  opened->dir.reset(::opendir(detail::FileSystemBytes(directory).c_str()));
  if (opened->dir == nullptr) return SearchStart::kFailed;
  if (extension != nullptr) opened->suffix = "." + detail::FileSystemBytes(*extension);
  if (!ReadMatching(*opened, name)) return SearchStart::kNoMatch;
  search = std::move(opened);
  return SearchStart::kEntry;
}

bool NextEntry(SearchHandle& search, String& name) {
  return ReadMatching(search, name);
}

}  // namespace ReZididAzi::platform
