// Which thread of this process holds a named Mutex, and how often, as the
// Mutex itself saw its waits and releases succeed. The platform lock stays
// the authority on ownership; this record only lets the Mutex tell, when it
// is destroyed, whether a thread of this process still holds it. An unnamed
// Mutex needs no record (sync/Mutex.cpp).
#ifndef REZIDIDAZI_SRC_SYNC_MUTEXOWNER_H
#define REZIDIDAZI_SRC_SYNC_MUTEXOWNER_H

#include <atomic>
#include <thread>

namespace ReZididAzi::detail {

class MutexOwner {
 public:
  // The calling thread took the lock, again or for the first time.
  void Acquired() {
    const std::thread::id self = std::this_thread::get_id();
    if (mThread.load(std::memory_order_relaxed) == self) {
      ++mDepth;
      return;
    }
    mDepth = 1;
    mThread.store(self, std::memory_order_relaxed);
  }
  // The calling thread took over the hold of a thread that ended: whatever
  // depth that one had is gone with it.
  void Recovered() {
    mDepth = 1;
    mThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
  }
  // The calling thread is about to give up one level: the record changes
  // before the lock goes, since the next owner writes it at once. A release
  // by a thread that this record does not name (one that holds the lock
  // through another Mutex object of the same name) leaves it unchanged.
  void Releasing() {
    if (!IsCallingThread() || mDepth == 0) return;
    if (--mDepth == 0) mThread.store(std::thread::id(), std::memory_order_relaxed);
  }

  bool IsCallingThread() const {
    return mThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
  }
  bool IsHeld() const {
    return mThread.load(std::memory_order_relaxed) != std::thread::id();
  }
  // The calling thread's levels; 0 when it does not hold the lock.
  unsigned int DepthOfCallingThread() const {
    return IsCallingThread() ? mDepth : 0;
  }

 private:
  // Written only by the holder while it holds the lock; read by others only
  // as a whole, atomically.
  std::atomic<std::thread::id> mThread{};
  unsigned int mDepth = 0;
};

}  // namespace ReZididAzi::detail

#endif
