#include "sync/MutexOwnerTable.h"

#include <list>
#include <mutex>
#include <new>
#include <string>

#include "log/NoDestructor.h"

namespace ReZididAzi::detail {
namespace {

struct Entry {
  explicit Entry(const char* entryName) : name(entryName) {}
  std::string name;
  MutexOwner owner;
  unsigned int joiners = 0;
};

// Entries keep their place while they live: a Mutex keeps a pointer to its
// record. A named Mutex may be destroyed during the exit clean-up, so the
// table never is.
struct Table {
  std::mutex lock;
  std::list<Entry> entries;
};

Table& TheTable() {
  static NoDestructor<Table> table;
  return *table;
}

}  // namespace

MutexOwner* MutexOwnerTable::Join(const char* name) {
  Table& table = TheTable();
  const std::lock_guard<std::mutex> hold(table.lock);
  try {
    for (Entry& entry : table.entries) {
      if (entry.name == name) {
        ++entry.joiners;
        return &entry.owner;
      }
    }
    Entry& entry = table.entries.emplace_back(name);
    entry.joiners = 1;
    return &entry.owner;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void MutexOwnerTable::Leave(MutexOwner* owner) {
  Table& table = TheTable();
  const std::lock_guard<std::mutex> hold(table.lock);
  for (auto entry = table.entries.begin(); entry != table.entries.end(); ++entry) {
    if (&entry->owner != owner) continue;
    if (--entry->joiners == 0) table.entries.erase(entry);
    return;
  }
}

}  // namespace ReZididAzi::detail
