// Helpers shared by the sink registry suites and their fresh-process
// scenario: what they log, and sinks that check how they are called.
#ifndef REZIDIDAZI_TESTS_SUPPORT_SINKTESTSUPPORT_H
#define REZIDIDAZI_TESTS_SUPPORT_SINKTESTSUPPORT_H

#include <ReZididAzi/LogSink.h>
#include <ReZididAzi/Logger.h>
#include <ReZididAzi/Mutex.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace rztest {

// The category of every record these suites log; records of the library's
// own categories are ignored.
inline constexpr const char* kSinkCategory = "SinkTest";

inline bool IsSinkTestRecord(const char* category) {
  return std::strcmp(category, kSinkCategory) == 0;
}

// Logs `message` through LogResult, which reaches the sinks also when the
// logger is inert.
inline void LogToSinks(const ReZididAzi::Logger& logger, const char* message) {
  static_cast<void>(logger.LogResult(ReZididAzi::TIMEOUT, "tests/log/SinkTest.cpp", 7,
                                     "rztest::LogToSinks", "%s", message));
}

inline void LogToSinks(const char* message) {
  const ReZididAzi::Logger logger(kSinkCategory, ReZididAzi::CONFIG_FROM_FILE);
  LogToSinks(logger, message);
}

// The registry list as it stands, read under its mutex.
inline std::vector<const ReZididAzi::LogSink*> RegisteredSinks() {
  std::list<ReZididAzi::LogSink*>* const sinks = ReZididAzi::LogSink::GetSinks();
  const ReZididAzi::LockScope hold(ReZididAzi::LogSink::sLogSinksMutex);
  return {sinks->begin(), sinks->end()};
}

inline bool IsRegistered(const void* sink) {
  const std::vector<const ReZididAzi::LogSink*> sinks = RegisteredSinks();
  return std::find(sinks.begin(), sinks.end(), sink) != sinks.end();
}

// Spins until `condition` holds; a test that never gets there hangs and is
// ended by the test runner's timeout.
template <typename Condition>
void WaitUntil(Condition condition) {
  while (!condition()) std::this_thread::yield();
}

// A sink that checks it is called only while it is whole: registered as the
// last step of its constructor, removed as the first step of its destructor,
// its state word poisoned afterwards. A call outside that window counts in
// Violations(); under AddressSanitizer a call after the memory is gone is a
// use after free as well. After each record it runs `after`, which may
// destroy this sink or others, or construct sinks.
class CheckedSink final : public ReZididAzi::LogSink {
 public:
  using After = std::function<void(CheckedSink* self)>;

  explicit CheckedSink(After after = nullptr)
      : LogSink(DeferRegistration{}),
        mPayload(std::make_unique<std::array<int, 8>>()),
        mAfter(std::move(after)) {
    mState.store(kAlive);
    Register();
  }
  ~CheckedSink() override {
    Unregister();
    mState.store(kDead);
  }
  CheckedSink(const CheckedSink&) = delete;
  CheckedSink& operator=(const CheckedSink&) = delete;

  void Write(ReZididAzi::PriorityLevel, const char*, unsigned int, const char*,
             const char* category, const char*) override {
    if (mState.load() != kAlive || (*mPayload)[0] != 0) Violations().fetch_add(1);
    if (IsSinkTestRecord(category)) mCalls.fetch_add(1);
    if (!mAfter) return;
    // A copy: `after` may destroy this object, its own member included.
    const After after = mAfter;
    after(this);
  }

  int Calls() const {
    return mCalls.load();
  }

  // The calls of every CheckedSink outside its life.
  static std::atomic<int>& Violations() {
    static std::atomic<int> count{0};
    return count;
  }

 private:
  static constexpr unsigned kAlive = 0xA11CE;
  static constexpr unsigned kDead = 0xDEAD;

  std::atomic<unsigned> mState{0};
  std::atomic<int> mCalls{0};
  const std::unique_ptr<std::array<int, 8>> mPayload;
  const After mAfter;
};

// Blocks the first record of the test's category on a flag, reporting that
// it is inside Write.
struct WriteGate {
  std::atomic<bool> entered{false};
  std::atomic<bool> open{false};
  std::atomic<bool> left{false};
};

class GatedSink final : public ReZididAzi::LogSink {
 public:
  explicit GatedSink(WriteGate& gate) : LogSink(DeferRegistration{}), mGate(gate) {
    Register();
  }
  ~GatedSink() override {
    Unregister();
  }

  void Write(ReZididAzi::PriorityLevel, const char*, unsigned int, const char*,
             const char* category, const char*) override {
    if (!IsSinkTestRecord(category) || mGate.entered.exchange(true)) return;
    WaitUntil([this] { return mGate.open.load(); });
    mGate.left.store(true);
  }

 private:
  WriteGate& mGate;
};

// What DestroyWhileItsWriteRuns saw.
struct RemovalDuringWrite {
  // Seen once the sink had left the list, before its Write was let go.
  bool destroyedBeforeOpen;
  bool leftBeforeOpen;
  // Seen once the destruction had returned.
  bool leftAfter;
  bool destroyedAfter;
};

// One thread logs a record that a GatedSink holds inside its Write; another
// destroys the sink meanwhile. Once the sink has left the list, its
// destructor should be waiting for that call; then the call is let go and
// both threads are joined.
inline RemovalDuringWrite DestroyWhileItsWriteRuns() {
  WriteGate gate;
  auto* const sink = new GatedSink(gate);
  std::thread logging([] { LogToSinks("block"); });
  WaitUntil([&gate] { return gate.entered.load(); });
  std::atomic<bool> destroyed{false};
  std::thread destroying([sink, &destroyed] {
    delete sink;
    destroyed.store(true);
  });
  WaitUntil([sink] { return !IsRegistered(sink); });
  RemovalDuringWrite seen{};
  seen.destroyedBeforeOpen = destroyed.load();
  seen.leftBeforeOpen = gate.left.load();
  gate.open.store(true);
  destroying.join();
  seen.leftAfter = gate.left.load();
  seen.destroyedAfter = destroyed.load();
  logging.join();
  return seen;
}

}  // namespace rztest

#endif
