// The owner records of named mutexes: one per name in this process. Every
// Mutex object of a name is the same lock, so a hold taken through one of
// them and given up through another must show in one record.
#ifndef REZIDIDAZI_SRC_SYNC_MUTEXOWNERTABLE_H
#define REZIDIDAZI_SRC_SYNC_MUTEXOWNERTABLE_H

#include "sync/MutexOwner.h"

namespace ReZididAzi::detail {

class MutexOwnerTable {
 public:
  // The record of `name`, made on the first join. Null when it could not be
  // allocated. Never throws.
  static MutexOwner* Join(const char* name);
  // One joiner fewer; the last one removes the record.
  static void Leave(MutexOwner* owner);
};

}  // namespace ReZididAzi::detail

#endif
