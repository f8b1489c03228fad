#include <ReZididAzi/Gate.h>

#include <pthread.h>

namespace ReZididAzi {

struct GateData {
  pthread_mutex_t mutex;
};

Gate::Gate() : mData(new GateData) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&mData->mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
}

Gate::~Gate() {
  pthread_mutex_destroy(&mData->mutex);
  delete mData;
  // A static is still reachable after its destructor: keep the store from
  // being dropped as dead.
  GateData* volatile* const data = &mData;
  *data = nullptr;
}

void Gate::Lock() {
  pthread_mutex_lock(&mData->mutex);
}

void Gate::Unlock() {
  pthread_mutex_unlock(&mData->mutex);
}

}  // namespace ReZididAzi
