// Event and Semaphore: signals and counts that threads wait for.
#ifndef REZIDIDAZI_EVENT_H
#define REZIDIDAZI_EVENT_H

#include <ReZididAzi/Export.h>
#include <ReZididAzi/Result.h>

namespace ReZididAzi {

struct EventData;
struct SemaphoreData;

// A signal, unnamed and private to the process, created not signalled. A
// manual-reset event stays signalled, releasing every waiter, until Reset;
// an automatic-reset one lets exactly one wait succeed per Set. A Set that
// finds threads blocked in a wait releases them at that moment: an
// automatic-reset event goes to one of them (on Linux the one that has
// waited longest), and a caller that comes after the Set finds it not
// signalled.
//
// One Event may be used from any number of threads; construction and
// destruction must not overlap other use, but a thread whose wait has
// returned may destroy it at once, while the Set that released it is still
// returning. A successful or timed-out wait
// neither allocates nor logs; a failed one logs on "ReZididAzi".
class REZIDIDAZI_API Event {
 public:
  // Never logs, never throws; a failed creation shows in the operations.
  explicit Event(bool manualReset);
  virtual ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // OK, or STATE_ERROR without description when the platform refused.
  Result Set();
  Result Reset();
  // Waits without limit: OK or UNEXPECTED_EXCEPTION.
  Result Wait();
  // 0 tests once; 0xFFFFFFFF waits without limit. TIMEOUT is not logged.
  Result Wait_ms(unsigned int timeout);

 private:
  EventData* mData;
};

// A counting semaphore, unnamed or shared by name with every process of the
// user that opens the same name. The counts are taken as their low 32 bits,
// as signed numbers: 2^32 + 1 arrives as 1. A maximum below 1, or an initial
// count outside 0 to the maximum, makes a semaphore that is not valid. A
// named semaphore that exists already keeps its own counts.
//
// A unit is not owned: a process that ends after taking one does not give it
// back, and the others see the count one lower for as long as they share it.
//
// A Release that finds threads blocked in a wait, in this process or
// another, hands its unit to one of them (on Linux the one that has waited
// longest); a caller that comes after the Release does not take it first.
// A thread whose wait has returned may destroy its Semaphore at once, while
// the Release that woke it is still returning.
class REZIDIDAZI_API Semaphore {
 public:
  // Never logs, never throws; does not tell whether the name existed.
  Semaphore(unsigned long long initialCount, unsigned long long maximumCount, char* name);
  virtual ~Semaphore();
  Semaphore(const Semaphore&) = delete;
  Semaphore& operator=(const Semaphore&) = delete;

  // The platform created the semaphore, with valid counts.
  bool IsValid() const;
  // Adds one unit. True means the release FAILED (for instance the count is
  // at its maximum), the same sense as Mutex::Release.
  bool Release();
  // Takes one unit, waiting without limit: OK or UNEXPECTED_EXCEPTION.
  Result Wait();
  // 0 tests once; 0xFFFFFFFF waits without limit. TIMEOUT is not logged.
  Result Wait_ms(unsigned int timeout);

 private:
  SemaphoreData* mData;
};

}  // namespace ReZididAzi

#endif
