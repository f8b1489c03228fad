// Turns logging on for an in-process suite: before the first logger, points
// QV_LOG_CONFIG at a configuration that writes "category|level|message"
// lines to a file of a temporary folder; the category "LoggerTest.Quiet" is
// at WARN.
#ifndef REZIDIDAZI_TESTS_LOG_LOGGINGONENVIRONMENT_H
#define REZIDIDAZI_TESTS_LOG_LOGGINGONENVIRONMENT_H

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace rztest {

class LoggingOnEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    sDir = std::make_unique<TempDir>();
    const std::string config = (sDir->Path() / "test.logcfg").string();
    std::ofstream(config) << "log4j.rootLogger=INFO, F\n"
                             "log4j.appender.F=org.apache.log4j.FileAppender\n"
                             "log4j.appender.F.File="
                          << LogFile()
                          << "\n"
                             "log4j.appender.F.layout=org.apache.log4j.PatternLayout\n"
                             "log4j.appender.F.layout.ConversionPattern=%c|%p|%m%n\n"
                             "log4j.logger.LoggerTest.Quiet=WARN\n";
    SetEnv("QV_LOG_CONFIG", config);
  }
  // log4cxx may keep the file open; the folder goes all the same.
  void TearDown() override {
    sDir.reset();
  }

  static std::string LogFile() {
    return (sDir->Path() / "test.log").string();
  }

  // The messages written so far on `category` at `level` ("INFO", "ERROR").
  static std::vector<std::string> Messages(const std::string& category, const std::string& level) {
    std::ifstream in(LogFile());
    const std::string prefix = category + "|" + level + "|";
    std::vector<std::string> found;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
    }
    return found;
  }

 private:
  static inline std::unique_ptr<TempDir> sDir;
};

}  // namespace rztest

#endif
