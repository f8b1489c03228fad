// The log4cxx properties that a configuration gives, in the order put, each
// with the line it came from.
#ifndef REZIDIDAZI_SRC_LOG_PROPERTYSET_H
#define REZIDIDAZI_SRC_LOG_PROPERTYSET_H

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ReZididAzi::detail {

class PropertySet {
 public:
  // A key put again keeps its first place and takes the new value and
  // line (the line of a configuration file it came from; 0 for none).
  void Put(std::wstring key, std::wstring value, unsigned int line = 0) {
    const auto [found, inserted] = mIndex.emplace(key, mEntries.size());
    if (inserted) {
      mEntries.emplace_back(std::move(key), std::move(value));
      mLines.push_back(line);
    } else {
      mEntries[found->second].second = std::move(value);
      mLines[found->second] = line;
    }
  }

  // The line of a key's value; 0 when it was never put or came from none.
  unsigned int Line(const std::wstring& key) const {
    const auto found = mIndex.find(key);
    return found == mIndex.end() ? 0 : mLines[found->second];
  }

  // The value of a key; null when it was never put.
  const std::wstring* Find(const std::wstring& key) const {
    const auto found = mIndex.find(key);
    return found == mIndex.end() ? nullptr : &mEntries[found->second].second;
  }

  std::size_t Size() const {
    return mEntries.size();
  }

  const std::vector<std::pair<std::wstring, std::wstring>>& Entries() const {
    return mEntries;
  }

 private:
  std::vector<std::pair<std::wstring, std::wstring>> mEntries;
  std::vector<unsigned int> mLines;
  std::unordered_map<std::wstring, std::size_t> mIndex;
};

}  // namespace ReZididAzi::detail

#endif
