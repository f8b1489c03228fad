// The logger's front end against log4cxx called directly, in one process and
// through one file appender, so that each pair reads as a ratio.
#include <ReZididAzi/Logger.h>
#include <benchmark/benchmark.h>
#include <log4cxx/level.h>
#include <log4cxx/logger.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

namespace {

using ReZididAzi::CONFIG_FROM_FILE;
using ReZididAzi::Logger;
using ReZididAzi::PRIORITY_INFO;

// An inert logger: made before the library's process-wide objects exist,
// by the program's pre-initialiser.
alignas(Logger) unsigned char gInertStorage[sizeof(Logger)];
const Logger* gInert = nullptr;

void MakeInert(int, char**, char**) {
  gInert = new (gInertStorage) Logger("Bench.Inert", CONFIG_FROM_FILE);
}

__attribute__((section(".preinit_array"), used)) void (*const kPreinit)(int, char**,
                                                                        char**) = &MakeInert;

void LoggerLog(benchmark::State& state) {
  const Logger logger("Bench", CONFIG_FROM_FILE);
  int i = 0;
  for (auto _ : state) {
    logger.Log(PRIORITY_INFO, __FILE__, __LINE__, "Bench::LoggerLog", "record %d of %s", ++i,
               "the benchmark");
  }
}
BENCHMARK(LoggerLog);

// The same record, formatted the same way, straight into log4cxx.
void Log4cxxLog(benchmark::State& state) {
  const log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("Bench");
  int i = 0;
  for (auto _ : state) {
    char message[1024];
    std::snprintf(message, sizeof message, "record %d of %s", ++i, "the benchmark");
    logger->log(log4cxx::Level::getInfo(), std::string(message));
  }
}
BENCHMARK(Log4cxxLog);

// A message of some 400 characters: what a record costs beyond its fixed
// part grows with the text, on both sides.
const std::string kLongText(400, 'x');

void LoggerLogLongMessage(benchmark::State& state) {
  const Logger logger("Bench", CONFIG_FROM_FILE);
  int i = 0;
  for (auto _ : state) {
    logger.Log(PRIORITY_INFO, __FILE__, __LINE__, "Bench::LoggerLogLongMessage", "record %d of %s",
               ++i, kLongText.c_str());
  }
}
BENCHMARK(LoggerLogLongMessage);

void Log4cxxLogLongMessage(benchmark::State& state) {
  const log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("Bench");
  int i = 0;
  for (auto _ : state) {
    char message[1024];
    std::snprintf(message, sizeof message, "record %d of %s", ++i, kLongText.c_str());
    logger->log(log4cxx::Level::getInfo(), std::string(message));
  }
}
BENCHMARK(Log4cxxLogLongMessage);

void LoggerLogInert(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    gInert->Log(PRIORITY_INFO, __FILE__, __LINE__, "Bench::LoggerLogInert", "record %d of %s", ++i,
                "the benchmark");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(LoggerLogInert);

// log4cxx's own cheapest refusal: a level test that fails.
void Log4cxxDisabledLevel(benchmark::State& state) {
  const log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("Bench");
  for (auto _ : state) {
    benchmark::DoNotOptimize(logger->isDebugEnabled());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Log4cxxDisabledLevel);

// Chatty records switched off: INFO records on a bound logger while the root
// level is WARN, against log4cxx's own level test on the same logger.
void RootAtWarn(const benchmark::State&) {
  log4cxx::Logger::getRootLogger()->setLevel(log4cxx::Level::getWarn());
}

void RootAtInfo(const benchmark::State&) {
  log4cxx::Logger::getRootLogger()->setLevel(log4cxx::Level::getInfo());
}

void LoggerLogBelowLevel(benchmark::State& state) {
  const Logger logger("Bench.Chatty", CONFIG_FROM_FILE);
  int i = 0;
  for (auto _ : state) {
    logger.Log(PRIORITY_INFO, __FILE__, __LINE__, "Bench::LoggerLogBelowLevel", "record %d of %s",
               ++i, "the benchmark");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(LoggerLogBelowLevel)->Setup(RootAtWarn)->Teardown(RootAtInfo);

void Log4cxxIsEnabledForBelowLevel(benchmark::State& state) {
  const log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("Bench.Chatty");
  for (auto _ : state) {
    benchmark::DoNotOptimize(logger->isEnabledFor(log4cxx::Level::getInfo()));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Log4cxxIsEnabledForBelowLevel)->Setup(RootAtWarn)->Teardown(RootAtInfo);

void LoggerConstructTemporary(benchmark::State& state) {
  const Logger keep("ReZididAzi", CONFIG_FROM_FILE);
  for (auto _ : state) {
    const Logger logger("ReZididAzi", CONFIG_FROM_FILE);
    benchmark::DoNotOptimize(&logger);
  }
}
BENCHMARK(LoggerConstructTemporary);

void Log4cxxGetLogger(benchmark::State& state) {
  for (auto _ : state) {
    log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("ReZididAzi");
    benchmark::DoNotOptimize(logger);
  }
}
BENCHMARK(Log4cxxGetLogger);

}  // namespace

int main(int argc, char** argv) {
  // One file appender for both sides, in a folder of its own.
  char pattern[] = "/tmp/rzbench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::filesystem::path folder = pattern;
  const std::string config = (folder / "bench.logcfg").string();
  std::ofstream(config) << "log4j.rootLogger=INFO, F\n"
                           "log4j.appender.F=org.apache.log4j.FileAppender\n"
                           "log4j.appender.F.File="
                        << (folder / "bench.log").string()
                        << "\n"
                           "log4j.appender.F.layout=org.apache.log4j.PatternLayout\n"
                           "log4j.appender.F.layout.ConversionPattern=%d %p %t %c - %m%n\n";
  setenv("QV_LOG_CONFIG", config.c_str(), 1);
  {
    const Logger first("Bench", CONFIG_FROM_FILE);
    if (!first.IsPriorityEnabled(PRIORITY_INFO)) {
      std::fprintf(stderr, "logging did not start\n");
      return 1;
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
