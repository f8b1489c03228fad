// StartThread until the worker runs, against starting a std::thread and
// waiting until it runs: each on its own, and the two in turn, so that both
// meet the machine in the same state and their ratio holds under load.
#include <ReZididAzi/Thread.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using ReZididAzi::Result;
using ReZididAzi::Thread;

// Its work ends at once, so the benchmarks measure the starting of a thread and not what it does.
class Empty : public Thread {
 public:
  Empty() : Thread("bench", InternalPriorityNormal, false) {}
  ~Empty() override {
    // Waits here, while the object is still an Empty; once the base destructor runs, the override
    // of Function is gone.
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
    // No flag is polled, unlike in the std::thread case: only the StartThread call itself is
    // timed.
    benchmark::DoNotOptimize(thread.StartThread());
    state.PauseTiming();
    // Untimed, and it lets the worker end before the next iteration starts the same object again.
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
    // The worker writes to `running` by reference, so it must be joined before the flag goes out
    // of scope.
    thread.join();
    state.ResumeTiming();
  }
}
BENCHMARK(StdThreadUntilRunning)->UseRealTime();

double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (const double value : values) sum += value;
  return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// Sorts the caller's vector in place. An even count gives the upper of the two middle values: of
// four, the third.
double Median(std::vector<double>& values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void StartThreadInTurnWithStdThread(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto micros = [](Clock::duration elapsed) {
    return std::chrono::duration<double, std::micro>(elapsed).count();
  };
  Empty thread;
  std::vector<double> ours;
  std::vector<double> peers;
  for (auto _ : state) {
    const auto startBegins = Clock::now();
    benchmark::DoNotOptimize(thread.StartThread());
    const auto startEnds = Clock::now();
    // The first worker is waited for before the peer's clock starts, so the two do not overlap.
    thread.WaitUntilSignaled();
    std::atomic<bool> running{false};
    const auto peerBegins = Clock::now();
    std::thread peer([&] { running.store(true, std::memory_order_release); });
    while (!running.load(std::memory_order_acquire)) std::this_thread::yield();
    const auto peerEnds = Clock::now();
    peer.join();
    ours.push_back(micros(startEnds - startBegins));
    peers.push_back(micros(peerEnds - peerBegins));
    // Manual time is given in seconds and covers both starts but neither wait for a worker's end.
    state.SetIterationTime(
        std::chrono::duration<double>(startEnds - startBegins + peerEnds - peerBegins).count());
  }
  const double ourMean = Mean(ours);
  const double peerMean = Mean(peers);
  const double ourMedian = Median(ours);
  const double peerMedian = Median(peers);
  state.counters["StartThread_mean_us"] = ourMean;
  state.counters["std_thread_mean_us"] = peerMean;
  // Above 1, StartThread took longer than std::thread; 0 stands for a peer time of zero, which
  // cannot be divided by.
  state.counters["ratio_mean"] = peerMean > 0 ? ourMean / peerMean : 0;
  state.counters["StartThread_p50_us"] = ourMedian;
  state.counters["std_thread_p50_us"] = peerMedian;
  state.counters["ratio_p50"] = peerMedian > 0 ? ourMedian / peerMedian : 0;
}
BENCHMARK(StartThreadInTurnWithStdThread)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
