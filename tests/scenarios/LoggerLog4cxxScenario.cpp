// Scenarios that need log4cxx itself to throw: this program registers an
// appender class of its own with the log4cxx that the library loads (the
// same file as the one this program is linked against).
#include <ReZididAzi/LogStatus.h>
#include <ReZididAzi/Logger.h>
#include <log4cxx/appenderskeleton.h>
#include <log4cxx/helpers/exception.h>

#include <cstdio>
#include <string>

namespace log4cxx {

// Throws log4cxx's exception type for every record, and for its option
// "Refuse" while being configured.
class ThrowingAppender : public AppenderSkeleton {
 public:
  DECLARE_LOG4CXX_OBJECT(ThrowingAppender)
  BEGIN_LOG4CXX_CAST_MAP()
  LOG4CXX_CAST_ENTRY(ThrowingAppender)
  LOG4CXX_CAST_ENTRY_CHAIN(AppenderSkeleton)
  END_LOG4CXX_CAST_MAP()

  void append(const spi::LoggingEventPtr&, helpers::Pool&) override {
    throw helpers::Exception("appender refused the record");
  }
  void close() override {}
  bool requiresLayout() const override {
    return false;
  }
  void setOption(const LogString& option, const LogString& value) override {
    if (option == "Refuse") throw helpers::Exception("option refused: " + value);
    AppenderSkeleton::setOption(option, value);
  }
};

IMPLEMENT_LOG4CXX_OBJECT(ThrowingAppender)

}  // namespace log4cxx

int main() {
  log4cxx::ThrowingAppender::registerClass();
  const ReZididAzi::Logger logger("Throwing", ReZididAzi::CONFIG_FROM_FILE);
  std::fprintf(stderr, "scenario: enabled=%d configureError=%s\n",
               logger.IsPriorityEnabled(ReZididAzi::PRIORITY_ERROR) ? 1 : 0,
               ReZididAzi::GetLogStatus().configureError.c_str());
  std::fflush(stderr);
  logger.Log(ReZididAzi::PRIORITY_ERROR, __FILE__, __LINE__, "Scenario", "first");
  std::fflush(stdout);
  std::fprintf(stderr, "scenario: after Log\n");
  const ReZididAzi::Result result =
      logger.LogResult(ReZididAzi::TIMEOUT, __FILE__, __LINE__, "Scenario", "second %d", 2);
  std::fflush(stdout);
  std::fprintf(stderr, "scenario: after LogResult code=%u description=%s\n", result.GetCode(),
               result.GetDescription());
  return 0;
}
