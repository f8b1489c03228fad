// Gate and RWLock: light, process-local locks that never fail or time out.
#ifndef REZIDIDAZI_GATE_H
#define REZIDIDAZI_GATE_H

#include <ReZididAzi/Export.h>

namespace ReZididAzi {

struct GateData;
struct RWLockData;

// A recursive in-process lock: no time limit, no failure reporting.
class REZIDIDAZI_API Gate {
 public:
  Gate();
  virtual ~Gate();
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;

  // Takes the lock, waiting without limit; the owning thread may take it
  // again.
  void Lock();
  // Gives up one level of the calling thread's hold.
  void Unlock();

 private:
  GateData* mData;
};

// Many readers or one writer. Not recursive: a holder must not acquire again
// in any mode. Every answer is true on success.
class REZIDIDAZI_API RWLock {
 public:
  RWLock();
  virtual ~RWLock();
  RWLock(const RWLock&) = delete;
  RWLock& operator=(const RWLock&) = delete;

  // Takes a shared hold, waiting without limit.
  bool AcquireRead();
  // Takes the exclusive hold, waiting without limit; a waiting writer holds
  // back new readers.
  bool AcquireWrite();
  // Gives up the calling thread's shared hold.
  bool ReleaseRead();
  // Gives up the calling thread's exclusive hold.
  bool ReleaseWrite();
  // Never block; false when the hold could not be taken at once.
  bool TryAcquireRead();
  bool TryAcquireWrite();

 private:
  RWLockData* mData;
};

}  // namespace ReZididAzi

#endif
