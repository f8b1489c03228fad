// Stand-in until the log4cxx front end lands: every logger is inert.
#include <ReZididAzi/Logger.h>

#include <cstdarg>
#include <cstdio>

#include "log/SinkDispatch.h"

namespace ReZididAzi {

unsigned int Logger::sLoggerCount = 0;
bool Logger::sImportsLoaded = false;
bool Logger::sConfigured = false;
bool Logger::sDisabled = false;

Logger::Logger(const char* category, LogConfiguration)
    : mCategory(category != nullptr ? category : ""), mLogger(nullptr) {}

Logger::Logger(const Logger& other) = default;

Logger& Logger::operator=(const Logger& other) {
  if (this != &other) mCategory = other.mCategory;
  mLogger = other.mLogger;
  return *this;
}

Logger::~Logger() = default;

Logger* Logger::Create(const char* category, const char*, int) {
  return new Logger(category, CONFIG_FROM_FILE);
}

void Logger::Free(Logger*& logger) {
  delete logger;
  logger = nullptr;
}

bool Logger::IsPriorityEnabled(PriorityLevel) const {
  return false;
}

void Logger::Log(PriorityLevel, const char*, unsigned int, const char*, const char*, ...) const {}

Result Logger::LogResult(unsigned int code, const char* file, unsigned int line,
                         const char* function, const char* format, ...) const {
  char message[1024] = {};
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  detail::DispatchToSinks(PRIORITY_ERROR, file, line, function, mCategory.c_str(), message);
  Result result;
  result.SetDescription("%s", message);
  result.SetCode(code);
  return result;
}

void Logger::ResetConfiguration(LogConfiguration) {}

void Logger::UnloadImports() {}

}  // namespace ReZididAzi
