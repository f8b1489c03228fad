// Directory listing through FindFirstFileW and FindNextFileW; the system
// matches the wildcard pattern "<directory>\*.<extension>".
#include "platform/DirectorySearch.h"

#include <windows.h>

#include <string>

namespace ReZididAzi::platform {

struct SearchHandle {
  SearchHandle() = default;
  ~SearchHandle() {
    if (find != INVALID_HANDLE_VALUE) ::FindClose(find);
  }
  SearchHandle(const SearchHandle&) = delete;
  SearchHandle& operator=(const SearchHandle&) = delete;

  // The find record of the current entry; only its name is read.
  WIN32_FIND_DATAW record{};
  HANDLE find = INVALID_HANDLE_VALUE;
};

void SearchHandleClose::operator()(SearchHandle* search) const {
  delete search;
}

SearchStart OpenSearch(const String& directory, const String* extension, SearchPtr& search,
                       String& name) {
  std::wstring pattern = directory.GetUnicode();
  pattern += extension != nullptr ? std::wstring(L"\\*.") + extension->GetUnicode() : L"\\*.*";
  SearchPtr opened(new SearchHandle);
  opened->find = ::FindFirstFileW(pattern.c_str(), &opened->record);
  if (opened->find == INVALID_HANDLE_VALUE) {
    // The folder is there, but nothing in it matches.
    return ::GetLastError() == ERROR_FILE_NOT_FOUND ? SearchStart::kNoMatch : SearchStart::kFailed;
  }
  name = String(opened->record.cFileName);
  search = std::move(opened);
  return SearchStart::kEntry;
}

bool NextEntry(SearchHandle& search, String& name) {
  if (::FindNextFileW(search.find, &search.record) == 0) return false;
  name = String(search.record.cFileName);
  return true;
}

}  // namespace ReZididAzi::platform
