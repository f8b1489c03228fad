// The dispatch of one record to the sinks, alone: the library's sink table
// (its own copy, a shared library built as the library builds the table, so
// that nothing else is measured) against a std::vector of the same sinks
// walked under a std::mutex, with one thread and one sink.
#include <ReZididAzi/LogSink.h>
#include <benchmark/benchmark.h>

#include <list>
#include <mutex>
#include <vector>

#include "log/SinkDispatch.h"
#include "log/SinkTable.h"

namespace {

using ReZididAzi::LogSink;
using ReZididAzi::PriorityLevel;

// Never registered with the library: only this program's table calls it.
class NullSink final : public LogSink {
 public:
  NullSink() : LogSink(DeferRegistration{}) {}
  void Write(PriorityLevel, const char*, unsigned int, const char*, const char*,
             const char* message) override {
    benchmark::DoNotOptimize(message);
  }
};

void SinkTableOneSink(benchmark::State& state) {
  NullSink sink;
  ReZididAzi::detail::PublishSinks(std::list<LogSink*>{&sink});
  for (auto _ : state) {
    ReZididAzi::detail::DispatchToSinks(ReZididAzi::PRIORITY_INFO, __FILE__, __LINE__, "Bench",
                                        "Bench", "record");
  }
  ReZididAzi::detail::CloseSinkTable();
}
BENCHMARK(SinkTableOneSink);

void MutexListOneSink(benchmark::State& state) {
  NullSink sink;
  std::mutex mutex;
  const std::vector<LogSink*> sinks{&sink};
  for (auto _ : state) {
    const std::lock_guard<std::mutex> hold(mutex);
    for (LogSink* each : sinks) {
      each->Write(ReZididAzi::PRIORITY_INFO, __FILE__, __LINE__, "Bench", "Bench", "record");
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(MutexListOneSink);

}  // namespace

BENCHMARK_MAIN();
