// Copying a 256 MB file: CopyFile2 against std::filesystem::copy_file (which
// may copy inside the kernel), and against the plain stream-buffer copy as a
// reference.
#include <ReZididAzi/FileTool.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// 256 shifted left by 20 is 268,435,456 bytes. Keep it a multiple of the 1,048,576-byte block
// written below: the file comes out as 256 whole blocks, while an uneven size would be rounded up
// on disk and the reported byte count would fall short of it.
constexpr std::uintmax_t kFileSize = std::uintmax_t{256} << 20;

// One source file for the whole run, in a folder of its own that goes away
// at exit.
class CopyFolder {
 public:
  CopyFolder() {
    // The clock count in the name keeps one run's folder apart from an earlier run's leftovers.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    mFolder = fs::temp_directory_path() / ("rz-copy-bench-" + std::to_string(stamp));
    fs::create_directories(mFolder);
    std::ofstream out(Source(), std::ios::binary);
    std::vector<std::uint64_t> block(1 << 17);
    std::uint64_t value = 1;
    for (std::uintmax_t written = 0; written < kFileSize; written += block.size() * 8) {
      // Multiplying a running counter by an odd constant gives a different word each time modulo
      // 2^64, so no two blocks are alike and none is all zeros.
      for (std::uint64_t& word : block) word = value++ * 0x9E3779B97F4A7C15u;
      out.write(reinterpret_cast<const char*>(block.data()),
                static_cast<std::streamsize>(block.size() * 8));
    }
  }
  ~CopyFolder() {
    // The overload taking an error code reports failure through it, so a failed removal does not
    // throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(mFolder, ignored);
  }
  CopyFolder(const CopyFolder&) = delete;
  CopyFolder& operator=(const CopyFolder&) = delete;

  std::string Source() const {
    return (mFolder / "source.bin").string();
  }
  std::string Destination() const {
    return (mFolder / "destination.bin").string();
  }

 private:
  fs::path mFolder;
};

// The folder is built on the first call and shared by later ones. MeasureCopy calls this ahead of
// its loop, so writing the source is not timed.
const CopyFolder& Folder() {
  static const CopyFolder folder;
  return folder;
}

// Each copy starts without a destination, outside the measured time.
template <typename Copy>
void MeasureCopy(benchmark::State& state, Copy copy) {
  const CopyFolder& folder = Folder();
  for (auto _ : state) {
    state.PauseTiming();
    // On the first pass there is nothing to remove, and fs::remove then just returns false.
    fs::remove(folder.Destination());
    state.ResumeTiming();
    if (!copy(folder.Source(), folder.Destination())) {
      state.SkipWithError("copy failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kFileSize));
}

void CopyFile2(benchmark::State& state) {
  MeasureCopy(state, [](const std::string& from, const std::string& to) {
    return ReZididAzi::FileTool::CopyFile2(from.c_str(), to.c_str()).IsOK();
  });
}
BENCHMARK(CopyFile2)->Unit(benchmark::kMillisecond)->UseRealTime();

void FilesystemCopyFile(benchmark::State& state) {
  MeasureCopy(state, [](const std::string& from, const std::string& to) {
    std::error_code error;
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  });
}
BENCHMARK(FilesystemCopyFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void StreamBufferCopy(benchmark::State& state) {
  MeasureCopy(state, [](const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    // Closing flushes what is still buffered, so a write error at the very end shows up in fail();
    // left to the destructor it would go unnoticed.
    out.close();
    return !out.fail();
  });
}
BENCHMARK(StreamBufferCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
