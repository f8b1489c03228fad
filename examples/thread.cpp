// A Thread subclass: a worker that runs until asked to stop, and its exit
// code.
#include <ReZididAzi/Thread.h>

#include <atomic>
#include <cstdio>

namespace {

class Counter : public ReZididAzi::Thread {
 public:
  Counter() : Thread("counter", InternalPriorityNormal, false) {}
  // The base destructor waits for the body, but this part is gone by then:
  // stop the worker and wait for it here, while the members still exist.
  ~Counter() override {
    StopThread();
    WaitUntilSignaled();
  }
  Counter(const Counter&) = delete;
  Counter& operator=(const Counter&) = delete;

  // Runs on the worker; its result code becomes the exit code.
  ReZididAzi::Result Function() override {
    while (!IsStopping()) {
      ++mTicks;
      Sleep(1);
    }
    return ReZididAzi::Result(ReZididAzi::ABORTED);
  }

  int Ticks() const {
    return mTicks;
  }

 private:
  std::atomic<int> mTicks{0};
};

}  // namespace

int main() {
  Counter counter;
  std::printf("start: %s\n", counter.StartThread().GetCodeString());
  std::printf("exit code while it runs: %s\n", counter.GetExitCode().GetCodeString());
  ReZididAzi::Thread::Sleep(20);

  // StopThread only raises the flag that the body polls.
  std::printf("stop: %s\n", counter.StopThread().GetCodeString());
  std::printf("wait for the end: %s\n", counter.WaitUntilSignaled(5000).GetCodeString());
  std::printf("counted while running: %s\n", counter.Ticks() > 0 ? "yes" : "no");
  std::printf("exit code: %s\n", counter.GetExitCode().GetCodeString());
  std::printf("stop without a worker: %s\n", counter.StopThread().GetCodeString());
  return 0;
}
