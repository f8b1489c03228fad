/*
 * Sets up condition variables whose deadlines count on CLOCK_MONOTONIC, so that setting the system
 * clock does not move a timed wait. The outcome is kept in mError, which tells the destructor
 * whether there is anything to destroy.
 */
#include "platform/posix/MonotonicCondition.h"

namespace ReZididAzi::platform {
namespace {

int InitMonotonicCondition(pthread_cond_t* condition) {
  pthread_condattr_t attributes;
  if (const int error = pthread_condattr_init(&attributes); error != 0) return error;
  int error = pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
  if (error == 0) error = pthread_cond_init(condition, &attributes);
  // Needed only during the init, so released whether that worked or not.
  pthread_condattr_destroy(&attributes);
  return error;
}

}  // namespace

MonotonicConditionVariable::MonotonicConditionVariable()
    : mError(InitMonotonicCondition(&mCondition)) {}

MonotonicConditionVariable::~MonotonicConditionVariable() {
  if (mError == 0) pthread_cond_destroy(&mCondition);
}

void MonotonicConditionVariable::Renew() {
  // Not destroyed first: that would wait for the waiters that are gone.
  mError = InitMonotonicCondition(&mCondition);
}

}  // namespace ReZididAzi::platform
