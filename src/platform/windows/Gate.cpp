// Gate on Windows: a critical section, recursive for its owner thread.
#include <ReZididAzi/Gate.h>

#include <windows.h>

namespace ReZididAzi {

struct GateData {
  CRITICAL_SECTION section;
};

Gate::Gate() : mData(new GateData) {
  ::InitializeCriticalSection(&mData->section);
}

Gate::~Gate() {
  ::DeleteCriticalSection(&mData->section);
  delete mData;
  // A static is still reachable after its destructor: keep the store from
  // being dropped as dead.
  GateData* volatile* const data = &mData;
  *data = nullptr;
}

void Gate::Lock() {
  ::EnterCriticalSection(&mData->section);
}

void Gate::Unlock() {
  ::LeaveCriticalSection(&mData->section);
}

}  // namespace ReZididAzi
