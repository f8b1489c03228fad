// A one-shot flag that threads of a test set and wait for, with generous
// bounds: tests check what happened, never how long it took.
#ifndef REZIDIDAZI_TESTS_SYNC_SIGNAL_H
#define REZIDIDAZI_TESTS_SYNC_SIGNAL_H

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace rztest {

// How long a test waits for something that must happen.
constexpr std::chrono::seconds kGenerousBound{20};

class Signal {
 public:
  void Set() {
    const std::lock_guard<std::mutex> hold(mMutex);
    mSet = true;
    mChanged.notify_all();
  }
  bool IsSet() const {
    const std::lock_guard<std::mutex> hold(mMutex);
    return mSet;
  }
  // True once set; false when the bound passed first.
  bool Wait(std::chrono::milliseconds bound = kGenerousBound) const {
    std::unique_lock<std::mutex> hold(mMutex);
    return mChanged.wait_for(hold, bound, [this] { return mSet; });
  }

 private:
  mutable std::mutex mMutex;
  mutable std::condition_variable mChanged;
  bool mSet = false;
};

// Gives a thread that is not blocked the chance to get past its call, before
// a test checks that it did not.
inline void LetOthersRun() {
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

}  // namespace rztest

#endif
