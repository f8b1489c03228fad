// A block of shared memory under a name: one block for every process of the
// user that opens the name, alive while any process holds it open.
#ifndef REZIDIDAZI_SRC_PLATFORM_POSIX_NAMEDSHAREDOBJECT_H
#define REZIDIDAZI_SRC_PLATFORM_POSIX_NAMEDSHAREDOBJECT_H

#include <cstddef>
#include <cstdint>

#include "platform/posix/SharedObjectName.h"

namespace ReZididAzi::platform {

// What a name holds. Kinds share one namespace: opening a name as another
// kind than the one that holds it fails.
enum class SharedKind : uint32_t { kMutex = 1, kSemaphore = 2 };

// Lifetime: every holder keeps a shared lock on the object's file; the kernel
// drops it when the holder closes the file or dies. Opening and closing are
// serialised by an exclusive lock on another byte of the file. The closer
// that finds no other holder unlinks the name; an opener that finds no
// holder (all of them closed or were killed) makes the object afresh. So
// exactly one opener of each generation of the object is its creator.
//
// Holders killed all at once leave the name behind with no holder. The next
// creator of any object and the last closer of one remove every such name of
// the user, so that the folder keeps only names that someone holds.
//
// A child made by fork takes holds of its own on what its parent held open:
// the two close independently, each keeping the name alive for the other.
// (Holds belong to open file descriptions, which fork shares.)
//
// Never throws, never logs; allocates nothing.
class NamedSharedObject {
 public:
  // Sets up the payload of a new object: it runs in the creator only, before
  // any other process can see the payload. False fails the creation.
  using Initialiser = bool (*)(void* payload, void* context);

  NamedSharedObject() = default;
  ~NamedSharedObject();
  NamedSharedObject(const NamedSharedObject&) = delete;
  NamedSharedObject& operator=(const NamedSharedObject&) = delete;

  // Opens the object of `name`, creating it when no process holds it.
  // `created` tells whether this call made it. On failure nothing is left
  // open and nothing this call made stays behind.
  bool Open(const char* name, SharedKind kind, size_t payloadSize, Initialiser initialise,
            void* context, bool& created);
  // Gives up this hold; the last holder removes the object's name.
  void Close();
  // Keeps the hold and the mapping until the process ends (for a payload
  // that the process still uses through a lock it holds).
  void Abandon();

  // The payload, aligned for any type; null when not open.
  void* Payload() const;

 private:
  friend class OpenObjects;

  bool OpenOnce(SharedKind kind, size_t payloadSize, Initialiser initialise, void* context,
                bool& created, bool& retry);

  char mName[kSharedNameCapacity] = {};
  int mFd = -1;
  void* mMapping = nullptr;
  size_t mSize = 0;
  // The process's open objects, for fork.
  NamedSharedObject* mPrevious = nullptr;
  NamedSharedObject* mNext = nullptr;
  // A hold taken for the child of a fork in progress; -1 otherwise.
  int mChildFd = -1;
};

// Removes every name of this user in the shared-memory folder that no
// process holds. Never blocks on another process; allocates nothing.
void RemoveUnheldSharedObjects();

}  // namespace ReZididAzi::platform

#endif
