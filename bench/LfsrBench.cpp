// LFSR Generate and Validate in bytes per second, against memset and memcmp
// over the same buffer as the memory-bound limit.
#include <ReZididAzi/LFSR.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

void LfsrGenerate(benchmark::State& state) {
  // The vector zero-fills its bytes, so the memory has already been written once when timing
  // starts.
  std::vector<unsigned char> buffer(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    ReZididAzi::LFSR::Generate(buffer.data(), buffer.size(), 0x5A);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LfsrGenerate)->Arg(4096)->Arg(1 << 20);

void Memset(benchmark::State& state) {
  std::vector<unsigned char> buffer(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    std::memset(buffer.data(), 0x5A, buffer.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Memset)->Arg(4096)->Arg(1 << 20);

void LfsrValidate(benchmark::State& state) {
  std::vector<unsigned char> buffer(static_cast<size_t>(state.range(0)));
  // The pattern is generated once ahead of the loop, so only the checking is timed.
  ReZididAzi::LFSR::Generate(buffer.data(), buffer.size(), 0x5A);
  for (auto _ : state) {
    // Handing the result to DoNotOptimize keeps it in use, so the compiler cannot discard it as
    // unneeded.
    benchmark::DoNotOptimize(ReZididAzi::LFSR::Validate(buffer.data(), buffer.size()));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LfsrValidate)->Arg(4096)->Arg(1 << 20);

void Memcmp(benchmark::State& state) {
  std::vector<unsigned char> buffer(static_cast<size_t>(state.range(0)));
  ReZididAzi::LFSR::Generate(buffer.data(), buffer.size(), 0x5A);
  // The copy is equal byte for byte, so memcmp has to go through the full length; an early
  // difference would let it stop there.
  const std::vector<unsigned char> copy = buffer;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::memcmp(buffer.data(), copy.data(), buffer.size()));
  }
  // Counts one buffer's length per pass, as LfsrValidate does, although memcmp reads two: at 4096
  // it reads 8192 bytes and reports 4096.
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Memcmp)->Arg(4096)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
