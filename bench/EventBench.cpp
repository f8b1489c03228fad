// Event set-to-wake latency against a std::mutex and std::condition_variable
// pair, and the uncontended Semaphore against sem_t.
#include <ReZididAzi/Event.h>
#include <benchmark/benchmark.h>
#include <semaphore.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using ReZididAzi::Event;
using ReZididAzi::Semaphore;

// An automatic-reset Event, built as the hand-over below needs it.
class AutoEvent : public Event {
 public:
  AutoEvent() : Event(false) {}
};

// The same hand-over with a flag under a mutex and a condition variable.
class Flag {
 public:
  void Set() {
    const std::lock_guard<std::mutex> hold(mMutex);
    mSet = true;
    mChanged.notify_one();
  }
  void Wait() {
    std::unique_lock<std::mutex> hold(mMutex);
    mChanged.wait(hold, [this] { return mSet; });
    mSet = false;
  }

 private:
  std::mutex mMutex;
  std::condition_variable mChanged;
  bool mSet = false;
};

// One iteration is a round trip: this thread sets, the partner wakes and
// answers; half of it is one set-to-wake.
template <typename Signal>
void PingPong(benchmark::State& state) {
  Signal ping;
  Signal pong;
  std::atomic<bool> done{false};
  std::thread partner([&] {
    for (;;) {
      ping.Wait();
      if (done) return;
      pong.Set();
    }
  });
  for (auto _ : state) {
    ping.Set();
    pong.Wait();
  }
  done = true;
  ping.Set();
  partner.join();
  state.counters["wakes"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK_TEMPLATE(PingPong, AutoEvent)->Name("EventPingPong")->UseRealTime();
BENCHMARK_TEMPLATE(PingPong, Flag)->Name("ConditionVariablePingPong")->UseRealTime();

void SemaphoreWaitRelease(benchmark::State& state) {
  Semaphore semaphore(1, 1, nullptr);
  for (auto _ : state) {
    benchmark::DoNotOptimize(semaphore.Wait());
    benchmark::DoNotOptimize(semaphore.Release());
  }
}
BENCHMARK(SemaphoreWaitRelease);

void SemaphoreTimedWaitRelease(benchmark::State& state) {
  Semaphore semaphore(1, 1, nullptr);
  for (auto _ : state) {
    benchmark::DoNotOptimize(semaphore.Wait_ms(1000));
    benchmark::DoNotOptimize(semaphore.Release());
  }
}
BENCHMARK(SemaphoreTimedWaitRelease);

void PosixSemaphoreWaitPost(benchmark::State& state) {
  sem_t semaphore;
  sem_init(&semaphore, 0, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(sem_wait(&semaphore));
    benchmark::DoNotOptimize(sem_post(&semaphore));
  }
  sem_destroy(&semaphore);
}
BENCHMARK(PosixSemaphoreWaitPost);

}  // namespace

BENCHMARK_MAIN();
