// A periodic Timer: calls on a pool thread every 10 ms until cancelled.
#include <ReZididAzi/Thread.h>
#include <ReZididAzi/Timer.h>

#include <atomic>
#include <cstdio>

namespace {

// Runs on a pool thread; a slow call may overlap the next one.
void Tick(void* context) {
  ++*static_cast<std::atomic<int>*>(context);
}

}  // namespace

int main() {
  std::atomic<int> calls{0};
  ReZididAzi::Timer timer(10, true, &calls, Tick);
  std::printf("start: %s\n", timer.Start().GetCodeString());
  std::printf("start while armed: %s\n", timer.Start().GetCodeString());
  while (calls < 5) ReZididAzi::Thread::Sleep(5);

  // Cancel waits for a running call; none starts after it has returned.
  std::printf("cancel: %s\n", timer.Cancel().GetCodeString());
  const int atCancel = calls;
  ReZididAzi::Thread::Sleep(50);
  std::printf("calls before cancel: at least 5: %s\n", atCancel >= 5 ? "yes" : "no");
  std::printf("calls after cancel: %d\n", calls - atCancel);
  return 0;
}
