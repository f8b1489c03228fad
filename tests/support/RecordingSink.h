// A LogSink that keeps every record it receives, for asserting log records.
#ifndef REZIDIDAZI_TESTS_RECORDINGSINK_H
#define REZIDIDAZI_TESTS_RECORDINGSINK_H

#include <ReZididAzi/LogSink.h>

#include <mutex>
#include <string>
#include <vector>

namespace rztest {

struct LogRecord {
  ReZididAzi::PriorityLevel level;
  std::string file;
  unsigned int line;
  std::string function;
  std::string category;
  std::string message;
};

// Registers only once built and leaves before its members go, so it may be
// constructed and destroyed while other threads log.
class RecordingSink : public ReZididAzi::LogSink {
 public:
  RecordingSink() : LogSink(DeferRegistration{}) {
    Register();
  }
  ~RecordingSink() override {
    Unregister();
  }
  RecordingSink(const RecordingSink&) = delete;
  RecordingSink& operator=(const RecordingSink&) = delete;

  void Write(ReZididAzi::PriorityLevel level, const char* file, unsigned int line,
             const char* function, const char* category, const char* message) override {
    const std::lock_guard<std::mutex> hold(mMutex);
    mRecords.push_back({level, file, line, function, category, message});
  }

  std::vector<LogRecord> Records() const {
    const std::lock_guard<std::mutex> hold(mMutex);
    return mRecords;
  }

  // The records whose message is `message`.
  std::vector<LogRecord> WithMessage(const std::string& message) const {
    std::vector<LogRecord> found;
    for (const LogRecord& record : Records()) {
      if (record.message == message) found.push_back(record);
    }
    return found;
  }

  void Clear() {
    const std::lock_guard<std::mutex> hold(mMutex);
    mRecords.clear();
  }

 private:
  mutable std::mutex mMutex;
  std::vector<LogRecord> mRecords;
};

}  // namespace rztest

#endif
