// The records that Mutex writes on its abnormal paths, as a LogSink sees
// them. Logging is switched on as a user would: the first logger of the
// process applies the installer configuration below a temporary folder.
#include <ReZididAzi/Logger.h>
#include <ReZididAzi/Mutex.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "NamedMutexSupport.h"
#include "RecordingSink.h"
#include "Signal.h"

namespace {

using ReZididAzi::Logger;
using ReZididAzi::Mutex;
using rztest::LogRecord;
using rztest::RecordingSink;

// GoogleTest calls SetUp once before the first test and TearDown once after the last, so a single
// folder and a single logger serve the whole program.
class LoggingOn : public testing::Environment {
 public:
  void SetUp() override {
    ASSERT_FALSE(mConfigFolder.Path().empty());
    // Must come before the Logger below: that one applies the configuration, so a folder set later
    // would not be seen.
    rztest::SetEnv("XDG_CONFIG_HOME", mConfigFolder.Path().string());
    mFirstLogger = std::make_unique<Logger>("test", ReZididAzi::CONFIG_INSTALLER_LOG);
  }
  void TearDown() override {
    // The logger goes while the folder still exists; the folder is removed with this object,
    // later.
    mFirstLogger.reset();
  }

 private:
  rztest::TempDir mConfigFolder;
  std::unique_ptr<Logger> mFirstLogger;
};

// The initializer runs before main, early enough for GoogleTest to know the environment when the
// tests start. GoogleTest owns the object and deletes it.
testing::Environment* const gLoggingOn = testing::AddGlobalTestEnvironment(new LoggingOn);

// Looks just at records with this message, so other records in the sink do not disturb the count.
// The size check is fatal because front() on an empty vector would be undefined.
void ExpectOneRecord(const RecordingSink& sink, const std::string& message,
                     const std::string& function) {
  const std::vector<LogRecord> records = sink.WithMessage(message);
  ASSERT_EQ(records.size(), 1u) << message;
  const LogRecord& record = records.front();
  EXPECT_EQ(record.level, ReZididAzi::PRIORITY_ERROR);
  EXPECT_EQ(record.function, function);
  EXPECT_EQ(record.category, "ReZididAzi");
  // The file name alone is compared, so the directory part of the recorded path does not matter.
  EXPECT_EQ(std::filesystem::path(record.file).filename(), "Mutex.cpp") << record.file;
  EXPECT_GT(record.line, 0u);
}

// Holds the mutex on another thread while it lives.
class HeldElsewhere {
 public:
  // Returns once the other thread has finished its wait, so a test can rely on the mutex being
  // taken. The thread keeps a reference: the mutex must outlive this object.
  explicit HeldElsewhere(Mutex& mutex)
      : mThread([this, &mutex] {
          mutex.Wait();
          mHeld.Set();
          mLetGo.Wait();
          mutex.Release();
        }) {
    mHeld.Wait();
  }
  ~HeldElsewhere() {
    // Set before the join, or the thread would stay in its wait and the join would never return.
    mLetGo.Set();
    mThread.join();
  }
  HeldElsewhere(const HeldElsewhere&) = delete;
  HeldElsewhere& operator=(const HeldElsewhere&) = delete;

 private:
  rztest::Signal mHeld;
  rztest::Signal mLetGo;
  // Declared after the signals, because the thread starts during construction and uses them at
  // once.
  std::thread mThread;
};

TEST(MutexRecords, TimeoutIsLoggedEvenWhenExpected) {
  Mutex mutex;
  RecordingSink sink;
  {
    const HeldElsewhere holder(mutex);
    EXPECT_EQ(mutex.Wait_ms(0).GetCode(), ReZididAzi::TIMEOUT);
  }
  ExpectOneRecord(sink, "Anonymous thread timeout", "ReZididAzi::Mutex::Wait_ms");
}

// Each thread ends without a release and so leaves the mutex with an ended owner. Both forms of
// waiting must recover it and name themselves in the record.
TEST(MutexRecords, RecoveryOfAnEndedOwnerIsLogged) {
  Mutex mutex;
  std::thread([&] { mutex.Wait(); }).join();
  RecordingSink sink;
  EXPECT_TRUE(mutex.Wait().IsOK());
  mutex.Release();
  ExpectOneRecord(sink, "Recovering dead mutex", "ReZididAzi::Mutex::Wait");

  std::thread([&] { mutex.Wait(); }).join();
  // Drops the record of the first recovery, so that exactly one is expected again.
  sink.Clear();
  EXPECT_TRUE(mutex.Wait_ms(1000).IsOK());
  mutex.Release();
  ExpectOneRecord(sink, "Recovering dead mutex", "ReZididAzi::Mutex::Wait_ms");
}

// The holder is another process, ended while it holds the mutex: the
// survivor's wait sees it abandoned, logs the recovery and succeeds.
TEST(MutexRecords, RecoveryFromAKilledProcessIsLogged) {
  const std::string name = rztest::UniqueMutexName("killed");
  rztest::ChildProcess holder(RZ_SCENARIO_MUTEX);
  holder.Arg("hold").Arg(name);
  ASSERT_TRUE(holder.Start());
  ASSERT_TRUE(holder.WaitForOutput("held=OK"));
  Mutex mutex(nullptr, name.c_str());
  // Proves that the child really holds the mutex before it is killed. The sink is made afterwards
  // and starts without this timeout.
  ASSERT_EQ(mutex.Wait_ms(0).GetCode(), ReZididAzi::TIMEOUT);

  RecordingSink sink;
  rztest::KillNow(holder);
  EXPECT_TRUE(rztest::WasKilled(holder.Wait()));
  EXPECT_TRUE(mutex.Wait().IsOK());
  EXPECT_FALSE(mutex.Release());
  ExpectOneRecord(sink, "Recovering dead mutex", "ReZididAzi::Mutex::Wait");
}

// The name is blocked just while the Mutex is constructed. The object stays invalid after the
// blocker is gone, and each wait logs the platform's description of the failure.
TEST(MutexRecords, FailedWaitIsLoggedWithItsDescription) {
  const std::string name = rztest::UniqueMutexName("blocked");
  std::unique_ptr<Mutex> blocked;
  {
    const rztest::BlockedName blocker(name);
    blocked = std::make_unique<Mutex>(nullptr, name.c_str());
  }
  Mutex& mutex = *blocked;
  ASSERT_FALSE(mutex.IsValid());

  RecordingSink sink;
  const std::string message = rztest::MissingLockDescription();
  mutex.Wait();
  ExpectOneRecord(sink, message, "ReZididAzi::Mutex::Wait");
  sink.Clear();
  mutex.Wait_ms(10);
  ExpectOneRecord(sink, message, "ReZididAzi::Mutex::Wait_ms");
}

TEST(MutexRecords, NotAllocatedIsLogged) {
  rztest::ChildProcess child(RZ_SCENARIO_MUTEX_STATIC);
  // Asks the child to print the records it sees, since a sink in this process cannot observe
  // another one.
  child.Env("RZ_RECORD_SINK", "1");
  const rztest::ChildResult result = child.Run();
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string message = "Mutex is not allocated yet - may be caused by static initialization";
  for (const char* function : {"ReZididAzi::Mutex::Wait", "ReZididAzi::Mutex::Wait_ms"}) {
    const std::string line = std::string("record: ERROR|") + function + "|ReZididAzi|" + message;
    EXPECT_NE(result.out.find(line), std::string::npos) << result.out;
  }
}

}  // namespace
