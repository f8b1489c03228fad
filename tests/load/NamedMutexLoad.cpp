// One process of the named-mutex load: THREADS threads, each CYCLES times
// taking the named Mutex NAME and adding one to the counter in FILE under
// it. Prints "ok" when every wait and release succeeded.
//
//   named_mutex_load NAME FILE THREADS CYCLES
#include <ReZididAzi/Mutex.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "SharedCounter.h"

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  bool created = false;
  ReZididAzi::Mutex mutex(&created, argv[1]);
  rztest::SharedCounter counter(argv[2]);
  if (!mutex.IsValid() || !counter.IsMapped()) return 3;
  const int threads = std::atoi(argv[3]);
  const int cycles = std::atoi(argv[4]);
  std::atomic<long> failures{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      for (int i = 0; i < cycles; ++i) {
        if (!mutex.Wait().IsOK()) {
          ++failures;
          continue;
        }
        counter.Increment();
        if (mutex.Release()) ++failures;
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  if (failures != 0) {
    std::fprintf(stderr, "%ld failed waits or releases\n", failures.load());
    return 1;
  }
  std::printf("ok\n");
  return 0;
}
