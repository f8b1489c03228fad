// What the C interface adds to a call: the C form of the uncontended mutex
// and event paths against the C++ calls they make, and a handle-free
// function against its C++ form.
#include <ReZididAzi/Event.h>
#include <ReZididAzi/Mutex.h>
#include <ReZididAzi/Result.h>
#include <ReZididAzi/c/ReZididAzi.h>
#include <benchmark/benchmark.h>

namespace {

void CMutexWaitRelease(benchmark::State& state) {
  rz_mutex* mutex = nullptr;
  if (rz_mutex_create(nullptr, nullptr, &mutex) != RZ_OK) state.SkipWithError("no mutex");
  for (auto _ : state) {
    benchmark::DoNotOptimize(rz_mutex_wait(mutex, 0));
    benchmark::DoNotOptimize(rz_mutex_release(mutex));
  }
  rz_mutex_free(mutex);
}
BENCHMARK(CMutexWaitRelease);

void CppMutexWaitRelease(benchmark::State& state) {
  ReZididAzi::Mutex mutex;
  for (auto _ : state) {
    benchmark::DoNotOptimize(mutex.Wait_ms(0));
    benchmark::DoNotOptimize(mutex.Release());
  }
}
BENCHMARK(CppMutexWaitRelease);

void CEventSetWait(benchmark::State& state) {
  rz_event* event = nullptr;
  if (rz_event_create(0, &event) != RZ_OK) state.SkipWithError("no event");
  for (auto _ : state) {
    benchmark::DoNotOptimize(rz_event_set(event));
    benchmark::DoNotOptimize(rz_event_wait(event, 0));
  }
  rz_event_free(event);
}
BENCHMARK(CEventSetWait);

void CppEventSetWait(benchmark::State& state) {
  ReZididAzi::Event event(false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(event.Set());
    benchmark::DoNotOptimize(event.Wait_ms(0));
  }
}
BENCHMARK(CppEventSetWait);

void CResultName(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(rz_result_name(RZ_TIMEOUT));
}
BENCHMARK(CResultName);

void CppResultName(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ReZididAzi::Result::GetCodeString(0x1E));
}
BENCHMARK(CppResultName);

}  // namespace

BENCHMARK_MAIN();
