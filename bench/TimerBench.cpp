// The lateness of timer calls: the median, the 99th percentile and the
// worst, in microseconds after the due time.
//
// - 1000 one-shot timers of 10 ms started at once, against timer_create
//   with SIGEV_THREAD;
// - 1000 calls of one periodic timer of 10 ms (REZIDIDAZI_TIMER_CALLS
//   changes the count; the suites' short run takes a few), against
//   timer_create with SIGEV_THREAD and against a thread of its own that
//   reads a timerfd: the floor, with no hand-over between threads.
#include <ReZididAzi/Thread.h>
#include <ReZididAzi/Timer.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>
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

// ---- Periodic calls ----

int PeriodicCalls() {
  const char* text = std::getenv("REZIDIDAZI_TIMER_CALLS");
  const int calls = text != nullptr ? std::atoi(text) : 1000;
  return calls > 0 ? calls : 1000;
}

// When each call of one periodic timer came; calls may overlap.
struct Calls {
  explicit Calls(int wanted) : at(static_cast<size_t>(wanted), 0) {}

  long long start = 0;
  std::vector<long long> at;
  std::atomic<size_t> made{0};
  std::atomic<size_t> done{0};

  void Note() {
    const size_t call = made++;
    if (call < at.size()) {
      at[call] = Thread::GetTickCountMicro();
      ++done;
    }
  }
  bool Complete() const {
    return done.load() >= at.size();
  }
  // The k-th call is due k periods after the start.
  void AddLateness(std::vector<long long>& lateness) const {
    for (size_t call = 0; call < at.size(); ++call) {
      lateness.push_back(at[call] - start - static_cast<long long>(call + 1) * kPeriodMs * 1000);
    }
  }
};

void NoteCall(void* context) {
  static_cast<Calls*>(context)->Note();
}

void NoteSignalledCall(union sigval value) {
  NoteCall(value.sival_ptr);
}

void AwaitCalls(const Calls& calls) {
  while (!calls.Complete()) Thread::Sleep(1);
}

itimerspec Every(unsigned int periodMs) {
  itimerspec when{};
  when.it_value.tv_nsec = static_cast<long>(periodMs) * 1000000L;
  when.it_interval = when.it_value;
  return when;
}

void PeriodicTimerLateness(benchmark::State& state) {
  std::vector<long long> lateness;
  for (auto _ : state) {
    Calls calls(PeriodicCalls());
    Timer timer(kPeriodMs, true, &calls, NoteCall);
    calls.start = Thread::GetTickCountMicro();
    if (!timer.Start().IsOK()) {
      state.SkipWithError("Timer::Start failed");
      return;
    }
    AwaitCalls(calls);
    timer.Cancel();
    calls.AddLateness(lateness);
  }
  Report(state, lateness);
}
BENCHMARK(PeriodicTimerLateness)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void PeriodicPosixTimerLateness(benchmark::State& state) {
  // A call already on its way when timer_delete returns (SIGEV_THREAD
  // starts a thread for it) still reads its context afterwards: the records
  // stay until the process ends.
  static std::vector<std::unique_ptr<Calls>> kept;
  std::vector<long long> lateness;
  for (auto _ : state) {
    Calls& calls = *kept.emplace_back(std::make_unique<Calls>(PeriodicCalls()));
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD;
    event.sigev_notify_function = NoteSignalledCall;
    event.sigev_value.sival_ptr = &calls;
    timer_t timer{};
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) {
      state.SkipWithError("timer_create failed");
      return;
    }
    const itimerspec when = Every(kPeriodMs);
    calls.start = Thread::GetTickCountMicro();
    timer_settime(timer, 0, &when, nullptr);
    AwaitCalls(calls);
    timer_delete(timer);
    calls.AddLateness(lateness);
  }
  Report(state, lateness);
}
BENCHMARK(PeriodicPosixTimerLateness)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// One thread that reads its own timerfd and makes each call itself.
void PeriodicTimerfdLateness(benchmark::State& state) {
  std::vector<long long> lateness;
  for (auto _ : state) {
    Calls calls(PeriodicCalls());
    const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    if (fd < 0) {
      state.SkipWithError("timerfd_create failed");
      return;
    }
    std::thread reader([&] {
      const itimerspec when = Every(kPeriodMs);
      calls.start = Thread::GetTickCountMicro();
      timerfd_settime(fd, 0, &when, nullptr);
      while (!calls.Complete()) {
        uint64_t expirations = 0;
        if (read(fd, &expirations, sizeof expirations) != sizeof expirations) break;
        for (uint64_t i = 0; i < expirations; ++i) calls.Note();
      }
    });
    reader.join();
    close(fd);
    calls.AddLateness(lateness);
  }
  Report(state, lateness);
}
BENCHMARK(PeriodicTimerfdLateness)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
