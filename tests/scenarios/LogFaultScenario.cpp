// Fresh-process scenarios of faults met while logging, run by log_fault_tests
// from a temporary folder that holds a copy of the library beside this
// program. Reports go to standard error as "scenario: ..." lines.
#include <ReZididAzi/Logger.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "CountingSink.h"

using ReZididAzi::CONFIG_FROM_FILE;
using ReZididAzi::Logger;
using ReZididAzi::PRIORITY_ERROR;
using ReZididAzi::PRIORITY_INFO;

namespace {

void Report(const std::string& line) {
  std::fprintf(stderr, "scenario: %s\n", line.c_str());
}

// Root writes into read-only folders; without these capabilities the
// process meets the folder's mode as anyone else would.
void DropFileCapabilities() {
  if (geteuid() != 0) return;
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (syscall(SYS_capget, &header, data) != 0) return;
  for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
    data[capability / 32].effective &= ~(1U << (capability % 32));
    data[capability / 32].permitted &= ~(1U << (capability % 32));
  }
  syscall(SYS_capset, &header, data);
}

// Forbidden, and done all the same: throws from every Write.
class ThrowingSink final : public ReZididAzi::LogSink {
 public:
  ThrowingSink() : LogSink(DeferRegistration{}) {
    Register();
  }
  ~ThrowingSink() override {
    Unregister();
  }
  ThrowingSink(const ThrowingSink&) = delete;
  ThrowingSink& operator=(const ThrowingSink&) = delete;
  void Write(ReZididAzi::PriorityLevel, const char*, unsigned int, const char*, const char*,
             const char*) override {
    throw std::runtime_error("sink broke");
  }
};

void LogMany(const Logger& logger, int count, const char* what) {
  const std::string padding(100, 'x');
  for (int i = 0; i < count; ++i) {
    logger.Log(PRIORITY_INFO, __FILE__, __LINE__, "Scenario::LogMany", "%s %d %s", what, i,
               padding.c_str());
  }
}

void ReportSink(const rztest::CountingSink& sink) {
  Report("sink=" + std::to_string(sink.Count()));
}

// readonly-folder FOLDER COUNT: COUNT records, FOLDER made read-only, COUNT
// more, then a restart of logging, COUNT more.
int ReadOnlyFolder(const std::string& folder, int count) {
  DropFileCapabilities();
  const rztest::CountingSink sink("Scenario");
  {
    const Logger logger("Scenario", CONFIG_FROM_FILE);
    LogMany(logger, count, "before");
    chmod(folder.c_str(), 0555);
    LogMany(logger, count, "read-only");
  }
  Logger::UnloadImports();
  const Logger logger("Scenario", CONFIG_FROM_FILE);
  LogMany(logger, count, "restarted");
  logger.Log(PRIORITY_ERROR, __FILE__, __LINE__, "Scenario::ReadOnlyFolder", "last record");
  chmod(folder.c_str(), 0755);
  ReportSink(sink);
  return 0;
}

void LimitFileSize(rlim_t bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

// disk-full BYTES COUNT: files may grow to BYTES only while COUNT records
// are written; then the room comes back for COUNT more.
int DiskFull(long bytes, int count) {
  signal(SIGXFSZ, SIG_IGN);
  const rztest::CountingSink sink("Scenario");
  const Logger logger("Scenario", CONFIG_FROM_FILE);
  LimitFileSize(static_cast<rlim_t>(bytes));
  LogMany(logger, count, "full");
  LimitFileSize(RLIM_INFINITY);
  LogMany(logger, count, "room");
  logger.Log(PRIORITY_ERROR, __FILE__, __LINE__, "Scenario::DiskFull", "last record");
  ReportSink(sink);
  return 0;
}

// log4cxx-removed COUNT: logging, release, log4cxx removed from its place,
// logging again.
int Log4cxxRemoved(int count) {
  const rztest::CountingSink sink("Scenario");
  {
    const Logger logger("Scenario", CONFIG_FROM_FILE);
    LogMany(logger, count, "before");
  }
  Logger::UnloadImports();
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  std::filesystem::remove(self.parent_path() / "log4cxx/x64/Release/liblog4cxx.so");
  // Every later logger tries to start again; said once all the same.
  for (int i = 0; i < count; ++i) {
    const Logger logger("Scenario", CONFIG_FROM_FILE);
    LogMany(logger, 1, "after");
    logger.LogResult(ReZididAzi::TIMEOUT, __FILE__, __LINE__, "Scenario::Log4cxxRemoved",
                     "failure after");
    if (i == 0) {
      Report(std::string("enabled=") + (logger.IsPriorityEnabled(PRIORITY_ERROR) ? "1" : "0"));
    }
  }
  ReportSink(sink);
  return 0;
}

// config-cut FILE ROUNDS: ROUNDS starts of logging from FILE while another
// thread keeps rewriting it and cutting it short.
int ConfigCut(const std::string& path, int rounds) {
  std::ostringstream read;
  read << std::ifstream(path, std::ios::binary).rdbuf();
  const std::string content = read.str();
  std::atomic<bool> done{false};
  std::thread cutter([&] {
    while (!done.load()) {
      std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
      std::filesystem::resize_file(path, content.size() / 2);
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
  });
  const rztest::CountingSink sink("Scenario");
  int on = 0;
  for (int i = 0; i < rounds; ++i) {
    {
      const Logger logger("Scenario", CONFIG_FROM_FILE);
      logger.Log(PRIORITY_INFO, __FILE__, __LINE__, "Scenario::ConfigCut", "round %d", i);
      if (logger.IsPriorityEnabled(PRIORITY_ERROR)) ++on;
    }
    Logger::UnloadImports();
  }
  done.store(true);
  cutter.join();
  Report("on=" + std::to_string(on));
  ReportSink(sink);
  return 0;
}

// throwing-sink COUNT: a counting sink on each side of one that throws.
int ThrowingSinkCase(int count) {
  const rztest::CountingSink first("Scenario");
  const ThrowingSink thrower;
  const rztest::CountingSink last("Scenario");
  const Logger logger("Scenario", CONFIG_FROM_FILE);
  LogMany(logger, count, "record");
  logger.LogResult(ReZididAzi::TIMEOUT, __FILE__, __LINE__, "Scenario::ThrowingSink", "failure");
  Report("first=" + std::to_string(first.Count()) + " last=" + std::to_string(last.Count()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string command = argv[1];
  const auto number = [&](int at) { return argc > at ? std::atol(argv[at]) : 0L; };
  if (command == "readonly-folder" && argc > 3) {
    return ReadOnlyFolder(argv[2], static_cast<int>(number(3)));
  }
  if (command == "disk-full") return DiskFull(number(2), static_cast<int>(number(3)));
  if (command == "log4cxx-removed") return Log4cxxRemoved(static_cast<int>(number(2)));
  if (command == "config-cut" && argc > 3) return ConfigCut(argv[2], static_cast<int>(number(3)));
  if (command == "throwing-sink") return ThrowingSinkCase(static_cast<int>(number(2)));
  return 2;
}
