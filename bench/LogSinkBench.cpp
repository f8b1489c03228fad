// The cost of handing one record to 0, 1 and 4 sinks, through
// Logger::LogResult (which reaches the sinks also when logging is off),
// against a peer that formats and builds the Result the same way and walks
// a std::vector of the same sinks under a std::mutex. With several threads
// the peer's dispatches queue on its mutex; the registry's do not. The
// registry's own cost is the difference between its runs with and without
// sinks.
#include <ReZididAzi/LogSink.h>
#include <ReZididAzi/Logger.h>
#include <ReZididAzi/Result.h>

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using ReZididAzi::LogSink;
using ReZididAzi::PriorityLevel;

class NullSink final : public LogSink {
 public:
  void Write(PriorityLevel, const char*, unsigned int, const char*, const char*,
             const char* message) override {
    benchmark::DoNotOptimize(message);
  }
};

// The sinks of the running benchmark, made once before its threads start.
std::vector<std::unique_ptr<NullSink>> gSinks;
std::vector<LogSink*> gPeerSinks;
std::mutex gPeerMutex;

void MakeSinks(const benchmark::State& state) {
  for (int64_t index = 0; index < state.range(0); ++index) {
    gSinks.push_back(std::make_unique<NullSink>());
    gPeerSinks.push_back(gSinks.back().get());
  }
}

void DropSinks(const benchmark::State&) {
  gPeerSinks.clear();
  gSinks.clear();
}

// The peer of LogResult: the same formatting and Result, the naive dispatch.
ReZididAzi::Result PeerLogResult(unsigned int code, const char* file, unsigned int line,
                                 const char* function, const char* category, const char* format,
                                 ...) REZIDIDAZI_PRINTF(6, 7);

ReZididAzi::Result PeerLogResult(unsigned int code, const char* file, unsigned int line,
                                 const char* function, const char* category, const char* format,
                                 ...) {
  char message[1024] = {};
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  {
    const std::lock_guard<std::mutex> hold(gPeerMutex);
    for (LogSink* sink : gPeerSinks) {
      sink->Write(ReZididAzi::PRIORITY_ERROR, file, line, function, category, message);
    }
  }
  ReZididAzi::Result result;
  result.SetDescription("%s", message);
  result.SetCode(code);
  return result;
}

void BM_RegistryLogResult(benchmark::State& state) {
  const ReZididAzi::Logger logger("Bench", ReZididAzi::CONFIG_FROM_FILE);
  for (auto _ : state) {
    ReZididAzi::Result result =
        logger.LogResult(ReZididAzi::TIMEOUT, __FILE__, __LINE__, "Bench", "record");
    benchmark::DoNotOptimize(result);
  }
}

void BM_PeerLogResult(benchmark::State& state) {
  for (auto _ : state) {
    ReZididAzi::Result result =
        PeerLogResult(ReZididAzi::TIMEOUT, __FILE__, __LINE__, "Bench", "Bench", "record");
    benchmark::DoNotOptimize(result);
  }
}

// The peer's dispatch alone, without formatting and Result: what a record
// costs the naive form beyond the work both share.
void BM_PeerDispatchOnly(benchmark::State& state) {
  for (auto _ : state) {
    const std::lock_guard<std::mutex> hold(gPeerMutex);
    for (LogSink* sink : gPeerSinks) {
      sink->Write(ReZididAzi::PRIORITY_ERROR, __FILE__, __LINE__, "Bench", "Bench", "record");
    }
  }
}

BENCHMARK(BM_RegistryLogResult)
    ->Arg(0)
    ->Arg(1)
    ->Arg(4)
    ->Setup(MakeSinks)
    ->Teardown(DropSinks)
    ->ThreadRange(1, 4)
    ->UseRealTime();
BENCHMARK(BM_PeerLogResult)
    ->Arg(0)
    ->Arg(1)
    ->Arg(4)
    ->Setup(MakeSinks)
    ->Teardown(DropSinks)
    ->ThreadRange(1, 4)
    ->UseRealTime();
BENCHMARK(BM_PeerDispatchOnly)
    ->Arg(0)
    ->Arg(1)
    ->Arg(4)
    ->Setup(MakeSinks)
    ->Teardown(DropSinks)
    ->ThreadRange(1, 4)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
