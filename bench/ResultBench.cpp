// A Result without description against a plain struct of two integers and a
// pointer: constructing, copying and testing should cost about the same.
#include <ReZididAzi/Result.h>
#include <benchmark/benchmark.h>

namespace {

struct PlainResult {
  unsigned int code;
  unsigned int osCode;
  // Not owned: copying the struct copies just the pointer, and MakePlain sets it to null.
  char* description;
  bool IsFailure() const {
    // Only the low 16 bits count, and 259 is mapped to 0xFFFF, which is not a failure. So 5 fails,
    // while 0, 259 and 0x10000 do not.
    const unsigned int reported = code == 259 ? 0xFFFF : (code & 0xFFFF);
    return reported != 0 && reported != 0xFFFF;
  }
};

PlainResult MakePlain(unsigned int code) {
  return PlainResult{code, 0, nullptr};
}

ReZididAzi::Result MakeResult(unsigned int code) {
  return ReZididAzi::Result(code);
}

void BM_PlainStruct(benchmark::State& state) {
  unsigned int code = 0;
  for (auto _ : state) {
    // Makes the compiler treat the code as unknown in each pass; otherwise it could work out the
    // test ahead of time.
    benchmark::DoNotOptimize(code);
    const PlainResult made = MakePlain(code);
    PlainResult copy = made;
    benchmark::DoNotOptimize(copy);
    benchmark::DoNotOptimize(copy.IsFailure());
    ++code;
  }
}
BENCHMARK(BM_PlainStruct);

void BM_Result(benchmark::State& state) {
  unsigned int code = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(code);
    const ReZididAzi::Result made = MakeResult(code);
    ReZididAzi::Result copy = made;
    benchmark::DoNotOptimize(copy);
    benchmark::DoNotOptimize(copy.IsFailure());
    ++code;
  }
}
BENCHMARK(BM_Result);

void BM_ResultCombine(benchmark::State& state) {
  unsigned int code = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(code);
    ReZididAzi::Result total(ReZididAzi::OK);
    // The mask cycles through the codes 0 to 31, and a fresh OK total each pass keeps one
    // combination from affecting the next.
    total |= ReZididAzi::Result(code & 0x1F);
    benchmark::DoNotOptimize(total.GetCode());
    ++code;
  }
}
BENCHMARK(BM_ResultCombine);

void BM_ResultCodeName(benchmark::State& state) {
  unsigned int code = 0;
  for (auto _ : state) {
    // The mask leaves eight values, 0 to 3 and 0x4000 to 0x4003. The upper four first appear once
    // the counter reaches 16384: 16385 gives 0x4001.
    benchmark::DoNotOptimize(ReZididAzi::Result::GetCodeString(code & 0x4003));
    ++code;
  }
}
BENCHMARK(BM_ResultCodeName);

}  // namespace

BENCHMARK_MAIN();
