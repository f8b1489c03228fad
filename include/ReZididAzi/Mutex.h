// Mutex and LockScope: the library's recursive, thread-owned lock.
#ifndef REZIDIDAZI_MUTEX_H
#define REZIDIDAZI_MUTEX_H

#include <ReZididAzi/Export.h>
#include <ReZididAzi/Result.h>

namespace ReZididAzi {

struct MutexData;
class Mutex;
namespace detail {
// The library's own single test that reports nothing (its detach step).
bool TryMutexQuietly(Mutex& mutex);
}  // namespace detail

// A recursive lock owned by a thread. A named mutex is one lock for every
// process of the user that opens the same name; it lives while any process
// holds it open. An owner that ended while holding it (a thread that exited,
// a process that was killed) is recovered by the next wait, which logs
// "Recovering dead mutex" and succeeds.
//
// The uncontended paths of Wait, Wait_ms and Release are one platform call
// and allocate nothing; anomalies are logged on "ReZididAzi".
class REZIDIDAZI_API Mutex {
 public:
  // Never logs, never throws. `created`, when given, tells whether this call
  // made the lock: false when creation failed or the name already existed.
  explicit Mutex(bool* created = nullptr, const char* name = nullptr);
  // Does not release a hold of the calling thread.
  virtual ~Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  // The platform created or opened the lock.
  bool IsValid() const;
  // Waits without limit: OK, or UNEXPECTED_EXCEPTION with a description.
  Result Wait();
  // 0 tests once; 0xFFFFFFFF waits without limit. TIMEOUT is logged at ERROR.
  Result Wait_ms(unsigned int timeout);
  // Gives up one level of ownership. True means the release FAILED (for
  // instance the calling thread does not own the lock).
  bool Release();

 private:
  friend bool detail::TryMutexQuietly(Mutex& mutex);

  MutexData* mData;
};

// Holds a Mutex for a scope. Timeout 0 means no limit here (not a try-lock).
class REZIDIDAZI_API LockScope {
 public:
  // Locks `mutex` as Lock(timeout) does; a null pointer holds nothing.
  explicit LockScope(Mutex& mutex, unsigned int timeout = 0);
  explicit LockScope(Mutex* mutex, unsigned int timeout = 0);
  ~LockScope();
  LockScope(const LockScope&) = delete;
  LockScope& operator=(const LockScope&) = delete;

  // Whether the scope holds its mutex.
  bool IsLocked() const;
  // 0 waits without limit, any other value through Wait_ms; holds on OK.
  void Lock(unsigned int timeout);
  // Releases once, held or not, and marks the scope as not holding.
  void Unlock();

 private:
  Mutex* mMutex;
  bool mLocked;
};

}  // namespace ReZididAzi

#endif
