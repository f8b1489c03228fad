// UTF-8 <-> wide conversion: the library's converter against glibc's iconv
// and std::wstring_convert, each producing a new string from the same text.
// The converter runs on its fastest path ("Ours") and on each of its paths
// ("OnPath", path 0 scalar, 1 SSE2, 2 AVX2), so that a run also shows what
// each path gains.
#include <ReZididAzi/String.h>
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <codecvt>
#include <locale>
#pragma GCC diagnostic pop

#include "string/Utf8.h"
#include "string/Utf8Paths.h"

namespace {

using ReZididAzi::detail::Utf8ToWide;
using ReZididAzi::detail::WideToUtf8;

// The values serve both as the "kind" argument of the benchmarks and as the index into kKindNames
// and kSamples, so both arrays must keep this order and gain an entry with each new value.
enum Kind { kAscii, kEuropean, kCjk };

const char* const kKindNames[] = {"ascii", "european", "cjk"};

// One line of each kind of text, as UTF-8.
const char* const kSamples[] = {
    "The quick brown fox jumps over the lazy dog; 0123456789. ",
    "Gr\xC3\xB6\xC3\x9F"
    "e der \xC3\x84pfel, \xC3\xA9l\xC3\xA8ve na\xC3\xAFve \xC3\xA0 "
    "c\xC3\xB4t\xC3\xA9, za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 "
    "ja\xC5\xBA\xC5\x84. ",
    "\xE6\x9C\xBA\xE5\x99\xA8\xE8\xA7\x86\xE8\xA7\x89\xE7\x9B\xB8\xE6\x9C\xBA\xE7\x9A\x84"
    "\xE5\x9F\xBA\xE7\xA1\x80\xE5\xBA\x93\xE3\x80\x82\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"
    "\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88\xE3\x80\x82",
};

// `units` code points of the given kind, as wide text.
std::wstring WideText(int kind, std::size_t units) {
  const std::string line = kSamples[kind];
  // Setup goes through the library's own converter, but outside the timed loops, so it costs the
  // measurements nothing.
  const std::wstring wideLine = Utf8ToWide(line.data(), line.size());
  // Whole copies of the line are appended until there is enough, then the excess is cut. The cjk
  // line has 20 characters, so 256 units take 13 copies, 260 characters, less 4. An empty sample
  // would never let the loop end.
  std::wstring text;
  while (text.size() < units) text += wideLine;
  // The cut is made in wide text, where glibc's wchar_t holds a whole code point; cutting UTF-8 at
  // a byte count could split a character.
  text.resize(units);
  return text;
}

// Sized in code points, not bytes, by way of the wide text: 16 units give 16 bytes of ascii but 48
// of cjk, whose characters take three bytes each.
std::string NarrowText(int kind, std::size_t units) {
  const std::wstring wide = WideText(kind, units);
  return WideToUtf8(wide.data(), wide.size());
}

// Call it after the timed loop, when iterations() holds the final count. Items are code points, so
// their rate can be compared between kinds and directions. Bytes are those of the input, which
// differ: 16 ascii units count as 16 bytes towards wide and 64 from wide.
void Describe(benchmark::State& state, std::size_t units, std::size_t bytes,
              const std::string& label = "") {
  state.SetLabel(label + kKindNames[state.range(0)]);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * units));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// A converter descriptor opened once per benchmark.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : mHandle(iconv_open(to, from)) {
    // iconv_open reports failure as -1 cast to the handle type, not as null. Aborting here means
    // the other methods can rely on an open descriptor.
    if (mHandle == reinterpret_cast<iconv_t>(-1)) {
      std::perror("iconv_open");
      std::abort();
    }
  }
  ~Iconv() {
    iconv_close(mHandle);
  }
  // A copy would hold the same descriptor, and the second destructor would close it again.
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // Converts all of `in` into `out`, which is large enough; returns the
  // number of bytes written.
  std::size_t Convert(const void* in, std::size_t inBytes, void* out, std::size_t outBytes) {
    // iconv takes a non-const input pointer and advances it; the cast meets that signature, and
    // the text itself is not written to.
    char* inPointer = static_cast<char*>(const_cast<void*>(in));
    char* outPointer = static_cast<char*>(out);
    // iconv lowers outBytes as it writes, so the full size is kept to work out the result.
    const std::size_t outSize = outBytes;
    // With null buffers iconv converts nothing and puts the descriptor back in its initial state,
    // so one call's state does not carry over into the next.
    iconv(mHandle, nullptr, nullptr, nullptr, nullptr);
    // An output buffer that is too small also returns -1, so it ends the run rather than timing a
    // partial conversion.
    if (iconv(mHandle, &inPointer, &inBytes, &outPointer, &outBytes) ==
        static_cast<std::size_t>(-1)) {
      std::perror("iconv");
      std::abort();
    }
    // For 16 ascii units towards wide, the buffer has 17 elements or 68 bytes; 4 remain, so the
    // result is 64.
    return outSize - outBytes;
  }

 private:
  iconv_t mHandle;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
using WideConvert = std::wstring_convert<std::codecvt_utf8<wchar_t>>;
#pragma GCC diagnostic pop

// --- UTF-8 to wide ---

void Utf8ToWideOurs(benchmark::State& state) {
  const auto units = static_cast<std::size_t>(state.range(1));
  const std::string text = NarrowText(static_cast<int>(state.range(0)), units);
  for (auto _ : state) {
    // The string is made inside the loop, so its allocation is part of the time, as it is for the
    // peers.
    std::wstring out = Utf8ToWide(text.data(), text.size());
    benchmark::DoNotOptimize(out.data());
  }
  Describe(state, units, text.size());
}

// The path that range(2) names, if this processor runs it.
bool PathOf(benchmark::State& state, ReZididAzi::detail::Utf8Path& path) {
  const std::vector<ReZididAzi::detail::Utf8Path> paths = ReZididAzi::detail::Utf8PathsHere();
  for (const ReZididAzi::detail::Utf8Path here : paths) {
    if (static_cast<std::int64_t>(here) == state.range(2)) {
      path = here;
      return true;
    }
  }
  // `path` is left unset here, so a caller must return before using it. The run is then reported
  // as an error instead of as a time.
  state.SkipWithError("this processor does not run the path");
  return false;
}

std::string PathLabel(ReZididAzi::detail::Utf8Path path) {
  return std::string(ReZididAzi::detail::Utf8PathName(path)) + " ";
}

void Utf8ToWideOnPath(benchmark::State& state) {
  const auto units = static_cast<std::size_t>(state.range(1));
  const std::string text = NarrowText(static_cast<int>(state.range(0)), units);
  ReZididAzi::detail::Utf8Path path;
  // Checked before the loop, so an unsupported path is never executed.
  if (!PathOf(state, path)) return;
  for (auto _ : state) {
    std::wstring out;
    Utf8ToWide(text.data(), text.size(), out, path);
    benchmark::DoNotOptimize(out.data());
  }
  Describe(state, units, text.size(), PathLabel(path));
}

// Measures the route through the public class: making a String from UTF-8 and asking for its wide
// form are both timed, whichever of them converts. The constructor gets no length, only a
// terminated string, so the samples must not contain a null character.
void Utf8ToWideString(benchmark::State& state) {
  const auto units = static_cast<std::size_t>(state.range(1));
  const std::string text = NarrowText(static_cast<int>(state.range(0)), units);
  for (auto _ : state) {
    const ReZididAzi::String s(text.c_str());
    benchmark::DoNotOptimize(s.GetUnicode());
  }
  Describe(state, units, text.size());
}

void Utf8ToWideIconv(benchmark::State& state) {
  const auto units = static_cast<std::size_t>(state.range(1));
  const std::string text = NarrowText(static_cast<int>(state.range(0)), units);
  Iconv converter("WCHAR_T", "UTF-8");
  // A UTF-8 byte never yields more than one wide character, so the byte count is enough room for
  // any text. The buffer is made once, outside the timing.
  std::vector<wchar_t> buffer(text.size() + 1);
  for (auto _ : state) {
    const std::size_t bytes =
        converter.Convert(text.data(), text.size(), buffer.data(), buffer.size() * sizeof(wchar_t));
    // Copying out of the reused buffer makes iconv pay for a new string too. Convert counts bytes,
    // so 64 become 16 characters.
    std::wstring out(buffer.data(), bytes / sizeof(wchar_t));
    benchmark::DoNotOptimize(out.data());
  }
  Describe(state, units, text.size());
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void Utf8ToWideWstringConvert(benchmark::State& state) {
  const auto units = static_cast<std::size_t>(state.range(1));
  const std::string text = NarrowText(static_cast<int>(state.range(0)), units);
  WideConvert converter;
  for (auto _ : state) {
    // from_bytes throws on malformed input, which the well-formed samples avoid.
    std::wstring out = converter.from_bytes(text.data(), text.data() + text.size());
    benchmark::DoNotOptimize(out.data());
  }
  Describe(state, units, text.size());
}
#pragma GCC diagnostic pop

// --- wide to UTF-8 ---

void WideToUtf8Ours(benchmark::State& state) {
  const auto units = static_cast<std::size_t>(state.range(1));
  const std::wstring text = WideText(static_cast<int>(state.range(0)), units);
  for (auto _ : state) {
    std::string out = WideToUtf8(text.data(), text.size());
    benchmark::DoNotOptimize(out.data());
  }
  Describe(state, units, text.size() * sizeof(wchar_t));
}

void WideToUtf8OnPath(benchmark::State& state) {
  const auto units = static_cast<std::size_t>(state.range(1));
  const std::wstring text = WideText(static_cast<int>(state.range(0)), units);
  ReZididAzi::detail::Utf8Path path;
  if (!PathOf(state, path)) return;
  for (auto _ : state) {
    std::string out;
    WideToUtf8(text.data(), text.size(), out, path);
    benchmark::DoNotOptimize(out.data());
  }
  Describe(state, units, text.size() * sizeof(wchar_t), PathLabel(path));
}

// The reverse of Utf8ToWideString: construction from wide text and the request for the narrow form
// are timed together.
void WideToUtf8String(benchmark::State& state) {
  const auto units = static_cast<std::size_t>(state.range(1));
  const std::wstring text = WideText(static_cast<int>(state.range(0)), units);
  for (auto _ : state) {
    const ReZididAzi::String s(text.c_str());
    benchmark::DoNotOptimize(s.GetAscii());
  }
  Describe(state, units, text.size() * sizeof(wchar_t));
}

void WideToUtf8Iconv(benchmark::State& state) {
  const auto units = static_cast<std::size_t>(state.range(1));
  const std::wstring text = WideText(static_cast<int>(state.range(0)), units);
  Iconv converter("UTF-8", "WCHAR_T");
  // UTF-8 needs at most four bytes for a code point, so the output always fits.
  std::vector<char> buffer(text.size() * 4 + 1);
  for (auto _ : state) {
    const std::size_t bytes =
        converter.Convert(text.data(), text.size() * sizeof(wchar_t), buffer.data(), buffer.size());
    std::string out(buffer.data(), bytes);
    benchmark::DoNotOptimize(out.data());
  }
  Describe(state, units, text.size() * sizeof(wchar_t));
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void WideToUtf8WstringConvert(benchmark::State& state) {
  const auto units = static_cast<std::size_t>(state.range(1));
  const std::wstring text = WideText(static_cast<int>(state.range(0)), units);
  WideConvert converter;
  for (auto _ : state) {
    std::string out = converter.to_bytes(text.data(), text.data() + text.size());
    benchmark::DoNotOptimize(out.data());
  }
  Describe(state, units, text.size() * sizeof(wchar_t));
}
#pragma GCC diagnostic pop

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"kind", "units"});
  // Every kind meets every length, nine runs for each benchmark. The order of the lists fixes the
  // meaning of range(0) and range(1).
  b->ArgsProduct({{kAscii, kEuropean, kCjk}, {16, 256, 16384}});
}

// Each path on the texts the converter is measured by.
void PathSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"kind", "units", "path"});
  // The third list becomes range(2), which PathOf compares with the numeric value of each path. A
  // processor without AVX2 reports errors for the three runs of path 2.
  b->ArgsProduct({{kAscii, kEuropean, kCjk}, {16384}, {0, 1, 2}});
}

BENCHMARK(Utf8ToWideOurs)->Apply(Sizes);
BENCHMARK(Utf8ToWideOnPath)->Apply(PathSizes);
BENCHMARK(Utf8ToWideString)->Apply(Sizes);
BENCHMARK(Utf8ToWideIconv)->Apply(Sizes);
BENCHMARK(Utf8ToWideWstringConvert)->Apply(Sizes);
BENCHMARK(WideToUtf8Ours)->Apply(Sizes);
BENCHMARK(WideToUtf8OnPath)->Apply(PathSizes);
BENCHMARK(WideToUtf8String)->Apply(Sizes);
BENCHMARK(WideToUtf8Iconv)->Apply(Sizes);
BENCHMARK(WideToUtf8WstringConvert)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
