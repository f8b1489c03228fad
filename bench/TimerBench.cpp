// Lateness of 1000 one-shot timers of 10 ms, against timer_create with
// SIGEV_THREAD: the median, the 99th percentile and the worst, in
// microseconds after the due time.
#include <ReZididAzi/Thread.h>
#include <ReZididAzi/Timer.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

using ReZididAzi::Thread;
using ReZididAzi::Timer;

constexpr int kTimers = 1000;
constexpr unsigned int kPeriodMs = 10;

struct Shot {
  long long due = 0;
  std::atomic<long long> fired{0};
};

void Fire(void* context) {
  static_cast<Shot*>(context)->fired = Thread::GetTickCountMicro();
}

void FireSignal(union sigval value) {
  Fire(value.sival_ptr);
}

void Report(benchmark::State& state, std::vector<long long>& lateness) {
  std::sort(lateness.begin(), lateness.end());
  const auto at = [&](double share) {
    return static_cast<double>(lateness[static_cast<size_t>(share * (lateness.size() - 1))]);
  };
  state.counters["p50_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = at(1.0);
}

void AwaitAll(const std::vector<Shot>& shots, std::vector<long long>& lateness) {
  for (const Shot& shot : shots) {
    while (shot.fired == 0) Thread::Sleep(1);
    lateness.push_back(shot.fired - shot.due);
  }
}

void TimerLateness(benchmark::State& state) {
  std::vector<long long> lateness;
  for (auto _ : state) {
    std::vector<Shot> shots(kTimers);
    std::vector<std::unique_ptr<Timer>> timers;
    for (Shot& shot : shots) {
      timers.push_back(std::make_unique<Timer>(kPeriodMs, false, &shot, Fire));
      shot.due = Thread::GetTickCountMicro() + kPeriodMs * 1000;
      timers.back()->Start();
    }
    AwaitAll(shots, lateness);
  }
  Report(state, lateness);
}
BENCHMARK(TimerLateness)->UseRealTime()->Unit(benchmark::kMillisecond);

void PosixTimerLateness(benchmark::State& state) {
  std::vector<long long> lateness;
  for (auto _ : state) {
    std::vector<Shot> shots(kTimers);
    std::vector<timer_t> timers;
    for (Shot& shot : shots) {
      sigevent event{};
      event.sigev_notify = SIGEV_THREAD;
      event.sigev_notify_function = FireSignal;
      event.sigev_value.sival_ptr = &shot;
      timer_t timer{};
      if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) {
        state.SkipWithError("timer_create failed");
        return;
      }
      timers.push_back(timer);
      itimerspec when{};
      when.it_value.tv_nsec = static_cast<long>(kPeriodMs) * 1000000L;
      shot.due = Thread::GetTickCountMicro() + kPeriodMs * 1000;
      timer_settime(timer, 0, &when, nullptr);
    }
    AwaitAll(shots, lateness);
    for (const timer_t timer : timers) timer_delete(timer);
  }
  Report(state, lateness);
}
BENCHMARK(PosixTimerLateness)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
