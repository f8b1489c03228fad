// The uncontended paths of Mutex and LockScope against the plain locks of
// the platform and the standard library.
#include <ReZididAzi/Mutex.h>
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <unistd.h>

#include <mutex>
#include <string>

namespace {

using ReZididAzi::LockScope;
using ReZididAzi::Mutex;

void MutexWaitRelease(benchmark::State& state) {
  Mutex mutex;
  for (auto _ : state) {
    benchmark::DoNotOptimize(mutex.Wait());
    // Releasing in the same pass leaves the mutex free for the next wait, which keeps the loop on
    // the uncontended path.
    benchmark::DoNotOptimize(mutex.Release());
  }
}
BENCHMARK(MutexWaitRelease);

void MutexTestOnceRelease(benchmark::State& state) {
  Mutex mutex;
  for (auto _ : state) {
    benchmark::DoNotOptimize(mutex.Wait_ms(0));
    benchmark::DoNotOptimize(mutex.Release());
  }
}
BENCHMARK(MutexTestOnceRelease);

void MutexTimedWaitRelease(benchmark::State& state) {
  Mutex mutex;
  for (auto _ : state) {
    // Nobody else holds the mutex, so the 1000 ms are not waited out; what shows against the other
    // waits is the cost of passing a timeout.
    benchmark::DoNotOptimize(mutex.Wait_ms(1000));
    benchmark::DoNotOptimize(mutex.Release());
  }
}
BENCHMARK(MutexTimedWaitRelease);

void MutexLockScope(benchmark::State& state) {
  Mutex mutex;
  for (auto _ : state) {
    // The scope is destroyed at the end of each pass, so its construction and destruction are both
    // in the measured time.
    const LockScope scope(mutex, 0);
    benchmark::DoNotOptimize(scope.IsLocked());
  }
}
BENCHMARK(MutexLockScope);

void NamedMutexWaitRelease(benchmark::State& state) {
  // The process id keeps two benchmark runs at the same time from sharing one named mutex; process
  // 4321 uses "rzbench.mutex.4321".
  const std::string name = "rzbench.mutex." + std::to_string(getpid());
  Mutex mutex(nullptr, name.c_str());
  // After SkipWithError the loop below runs no passes, so no return is needed here.
  if (!mutex.IsValid()) state.SkipWithError("named mutex not available");
  for (auto _ : state) {
    benchmark::DoNotOptimize(mutex.Wait());
    benchmark::DoNotOptimize(mutex.Release());
  }
}
BENCHMARK(NamedMutexWaitRelease);

// Peers

void StdRecursiveMutex(benchmark::State& state) {
  std::recursive_mutex mutex;
  for (auto _ : state) {
    mutex.lock();
    mutex.unlock();
  }
}
BENCHMARK(StdRecursiveMutex);

// A pthread mutex of the given type, robust or not.
class PlainPthreadMutex {
 public:
  PlainPthreadMutex(int type, bool robust) {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, type);
    if (robust) pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    // Initialising takes over the attribute settings, so the attribute object can be destroyed
    // right after it.
    pthread_mutex_init(&mMutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
  }
  ~PlainPthreadMutex() {
    // The mutex must be unlocked by now, since destroying a locked one is undefined; PthreadMutex
    // unlocks in every pass.
    pthread_mutex_destroy(&mMutex);
  }
  // A pthread mutex may only be used at the address where it was initialised, so copying is ruled
  // out.
  PlainPthreadMutex(const PlainPthreadMutex&) = delete;
  PlainPthreadMutex& operator=(const PlainPthreadMutex&) = delete;

  pthread_mutex_t* Get() {
    return &mMutex;
  }

 private:
  pthread_mutex_t mMutex;
};

void PthreadMutex(benchmark::State& state, int type, bool robust) {
  PlainPthreadMutex mutex(type, robust);
  for (auto _ : state) {
    benchmark::DoNotOptimize(pthread_mutex_lock(mutex.Get()));
    benchmark::DoNotOptimize(pthread_mutex_unlock(mutex.Get()));
  }
}
BENCHMARK_CAPTURE(PthreadMutex, Default, PTHREAD_MUTEX_DEFAULT, false);
// Differs from the Default run only in type, and from RobustRecursive only in robustness, so each
// step's cost can be read by itself.
BENCHMARK_CAPTURE(PthreadMutex, Recursive, PTHREAD_MUTEX_RECURSIVE, false);
BENCHMARK_CAPTURE(PthreadMutex, RobustRecursive, PTHREAD_MUTEX_RECURSIVE, true);

}  // namespace

BENCHMARK_MAIN();
