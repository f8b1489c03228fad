// Event and Semaphore between threads: one start signal for every worker,
// and at most two workers inside at once.
#include <ReZididAzi/Event.h>
#include <ReZididAzi/Thread.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

int main() {
  // Manual reset: one Set releases every waiter, until Reset.
  ReZididAzi::Event start(true);
  // Two units, at most two; unnamed, so private to the process.
  ReZididAzi::Semaphore slots(2, 2, nullptr);
  std::atomic<int> inside{0};
  std::atomic<int> most{0};

  std::vector<std::thread> workers;
  for (int i = 0; i < 4; ++i) {
    workers.emplace_back([&] {
      start.Wait();
      slots.Wait();
      const int now = ++inside;
      for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
      }
      ReZididAzi::Thread::Sleep(20);
      --inside;
      slots.Release();
    });
  }
  // Wait_ms(0) tests without blocking.
  std::printf("start signalled before Set: %s\n", start.Wait_ms(0).GetCodeString());
  start.Set();
  for (std::thread& worker : workers) worker.join();
  std::printf("workers inside at once: at most %d\n", most.load());

  // Automatic reset: one wait goes through per Set.
  ReZididAzi::Event once(false);
  once.Set();
  const ReZididAzi::Result first = once.Wait_ms(0);
  const ReZididAzi::Result second = once.Wait_ms(0);
  std::printf("automatic reset: first wait %s, second wait %s\n", first.GetCodeString(),
              second.GetCodeString());

  // Both units are back: a third Release goes past the maximum and fails.
  // Release returns true when it FAILS.
  std::printf("release past the maximum failed: %s\n", slots.Release() ? "yes" : "no");
  return 0;
}
