// A fresh process for the logger's start on Windows, run from a folder laid
// out as the test needs. Reports on standard error, one "scenario: " line
// each, so that standard output holds only what the library writes there.
//
//   sinks      the first logger logs one record and fails once; reports
//              whether it is bound and what a sink received
//   restart    two starts, with log4cxx released between them
//   installer  the installer configuration, then one record
//   refuse     a record that the log4cxx double refuses
#include <ReZididAzi/LogStatus.h>
#include <ReZididAzi/Logger.h>

#include <cstdio>
#include <string>

#include "RecordingSink.h"

namespace {

using ReZididAzi::CONFIG_FROM_FILE;
using ReZididAzi::CONFIG_INSTALLER_LOG;
using ReZididAzi::Logger;
using ReZididAzi::PRIORITY_ERROR;
using ReZididAzi::PRIORITY_INFO;

void Report(const std::string& line) {
  std::fprintf(stderr, "scenario: %s\n", line.c_str());
}

void ReportRecords(const rztest::RecordingSink& sink) {
  for (const rztest::LogRecord& record : sink.Records()) {
    Report("record category=" + record.category + " level=" + std::to_string(record.level) +
           " message=" + record.message);
  }
}

void ReportState(const Logger& logger) {
  Report("count=" + std::to_string(Logger::sLoggerCount) +
         " enabled=" + std::to_string(logger.IsPriorityEnabled(PRIORITY_ERROR) ? 1 : 0));
}

int Sinks() {
  const rztest::RecordingSink sink;
  {
    const Logger logger("Scenario", CONFIG_FROM_FILE);
    ReportState(logger);
    const ReZididAzi::LogStatus status = ReZididAzi::GetLogStatus();
    Report("log4cxx=" + status.log4cxxPath + " found=" + std::to_string(status.log4cxxFound) +
           " error=" + status.loadError);
    logger.Log(PRIORITY_INFO, __FILE__, __LINE__, "Scenario::Sinks", "logged");
    logger.LogResult(ReZididAzi::TIMEOUT, __FILE__, __LINE__, "Scenario::Sinks", "failed");
  }
  ReportRecords(sink);
  return 0;
}

int Restart() {
  const rztest::RecordingSink sink;
  {
    const Logger first("Scenario", CONFIG_FROM_FILE);
    ReportState(first);
  }
  Logger::UnloadImports();
  const ReZididAzi::LogStatus between = ReZididAzi::GetLogStatus();
  Report("between on=" + std::to_string(between.loggingOn ? 1 : 0) +
         " loaded=" + std::to_string(between.log4cxxLoaded ? 1 : 0));
  const Logger second("Scenario", CONFIG_FROM_FILE);
  ReportState(second);
  ReportRecords(sink);
  return 0;
}

int Installer() {
  const Logger logger("Installer", CONFIG_INSTALLER_LOG);
  ReportState(logger);
  logger.Log(PRIORITY_INFO, __FILE__, __LINE__, "Scenario::Installer", "installer record");
  Report("file=" + ReZididAzi::GetLogStatus().configPath);
  return 0;
}

int Refuse() {
  const rztest::RecordingSink sink;
  {
    const Logger logger("Scenario", CONFIG_FROM_FILE);
    logger.Log(PRIORITY_ERROR, __FILE__, __LINE__, "Scenario::Refuse", "refuse me");
  }
  ReportRecords(sink);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string command = argv[1];
  if (command == "sinks") return Sinks();
  if (command == "restart") return Restart();
  if (command == "installer") return Installer();
  if (command == "refuse") return Refuse();
  return 2;
}
