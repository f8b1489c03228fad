// A LogSink that counts the records it receives on the categories that
// begin with a prefix: for loads too large to keep every record.
#ifndef REZIDIDAZI_TESTS_COUNTINGSINK_H
#define REZIDIDAZI_TESTS_COUNTINGSINK_H

#include <ReZididAzi/LogSink.h>

#include <atomic>
#include <cstring>
#include <string>
#include <utility>

namespace rztest {

// Registers only once built and leaves before its members go, as
// RecordingSink does.
class CountingSink final : public ReZididAzi::LogSink {
 public:
  explicit CountingSink(std::string prefix)
      : LogSink(DeferRegistration{}), mPrefix(std::move(prefix)) {
    Register();
  }
  ~CountingSink() override {
    Unregister();
  }
  CountingSink(const CountingSink&) = delete;
  CountingSink& operator=(const CountingSink&) = delete;

  void Write(ReZididAzi::PriorityLevel, const char*, unsigned int, const char*,
             const char* category, const char*) override {
    if (std::strncmp(category, mPrefix.c_str(), mPrefix.size()) == 0) {
      mCount.fetch_add(1, std::memory_order_relaxed);
    }
  }
  long Count() const {
    return mCount.load(std::memory_order_relaxed);
  }

 private:
  const std::string mPrefix;
  std::atomic<long> mCount{0};
};

}  // namespace rztest

#endif
