// One directory search of the platform: the seam under DirectoryEnumerator.
#ifndef REZIDIDAZI_SRC_PLATFORM_DIRECTORYSEARCH_H
#define REZIDIDAZI_SRC_PLATFORM_DIRECTORYSEARCH_H

#include <ReZididAzi/String.h>

#include <memory>

namespace ReZididAzi::platform {

// The backend's open search; released (and the search closed) by its owner.
struct SearchHandle;
struct SearchHandleClose {
  void operator()(SearchHandle* search) const;
};
using SearchPtr = std::unique_ptr<SearchHandle, SearchHandleClose>;

enum class SearchStart {
  kEntry,    // the search is open and `name` holds its first entry
  kNoMatch,  // the directory exists but no entry matches; nothing is open
  kFailed,   // the directory cannot be listed; nothing is open
};

// Starts listing `directory`: every entry without `extension`, with one the
// names that match "*.<extension>" by the platform's rule. On kEntry,
// `search` holds the open search and `name` the first entry's bare name;
// otherwise both are left alone.
SearchStart OpenSearch(const String& directory, const String* extension, SearchPtr& search,
                       String& name);

// Stores the following entry's bare name in `name`; false, leaving `name`
// alone, at the end of the listing or on any failure.
bool NextEntry(SearchHandle& search, String& name);

}  // namespace ReZididAzi::platform

#endif
