// DirectoryEnumerator: one listing at a time, with the first entry fetched by
// Open and each following one fetched as soon as its predecessor is handed
// out.
#include <ReZididAzi/FileTool.h>

#include "platform/DirectorySearch.h"
#include "string/StringForms.h"

namespace ReZididAzi {

struct DirectoryEnumeratorData {
  // The entry fetched but not yet handed out, while `pending`.
  String record;
  // Null while no search is open.
  platform::SearchPtr search;
  bool pending = false;
};

DirectoryEnumerator::DirectoryEnumerator() : mData(new DirectoryEnumeratorData) {}

DirectoryEnumerator::~DirectoryEnumerator() {
  delete mData;
}

Result DirectoryEnumerator::Open(String& directory, String* extension) {
  Close();
  switch (platform::OpenSearch(directory, extension, mData->search, mData->record)) {
    case platform::SearchStart::kEntry:
      mData->pending = true;
      return Result(OK);
    case platform::SearchStart::kNoMatch:
      return Result(OK);
    case platform::SearchStart::kFailed:
      break;
  }
  return Result(NOT_FOUND);
}

Result DirectoryEnumerator::Next(String& name) {
  if (!mData->pending) return Result(NO_MORE_ENTRY);
  // Both forms as the platform made them: a POSIX name that is not UTF-8
  // keeps its bytes in the narrow form.
  detail::StringForms::Copy(name, mData->record);
  mData->pending = platform::NextEntry(*mData->search, mData->record);
  return Result(OK);
}

Result DirectoryEnumerator::Close() {
  if (mData->search == nullptr) return Result(NOT_INITIALIZED);
  mData->search.reset();
  mData->pending = false;
  return Result(OK);
}

}  // namespace ReZididAzi
