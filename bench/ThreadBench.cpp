// StartThread until the worker runs, against starting a std::thread and
// waiting until it runs.
#include <ReZididAzi/Thread.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace {

using ReZididAzi::Result;
using ReZididAzi::Thread;

class Empty : public Thread {
 public:
  Empty() : Thread("bench", InternalPriorityNormal, false) {}
  ~Empty() override {
    WaitUntilSignaled();
  }
  Empty(const Empty&) = delete;
  Empty& operator=(const Empty&) = delete;

  Result Function() override {
    return Result(ReZididAzi::OK);
  }
};

void StartThreadUntilRunning(benchmark::State& state) {
  Empty thread;
  for (auto _ : state) {
    benchmark::DoNotOptimize(thread.StartThread());
    state.PauseTiming();
    thread.WaitUntilSignaled();
    state.ResumeTiming();
  }
}
BENCHMARK(StartThreadUntilRunning)->UseRealTime();

void StdThreadUntilRunning(benchmark::State& state) {
  for (auto _ : state) {
    std::atomic<bool> running{false};
    std::thread thread([&] { running.store(true, std::memory_order_release); });
    while (!running.load(std::memory_order_acquire)) std::this_thread::yield();
    state.PauseTiming();
    thread.join();
    state.ResumeTiming();
  }
}
BENCHMARK(StdThreadUntilRunning)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
