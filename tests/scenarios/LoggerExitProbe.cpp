// Loaded by logger_exit_scenario: every logger operation in one call.
// Returns whether the logger was bound.
#include <ReZididAzi/Logger.h>

#include <cstdlib>

extern "C" __attribute__((visibility("default"))) int ProbeLogger() {
  ReZididAzi::Logger logger("Probe", ReZididAzi::CONFIG_FROM_FILE);
  const ReZididAzi::Logger copy(logger);
  logger = copy;
  const bool bound = logger.IsPriorityEnabled(ReZididAzi::PRIORITY_ERROR);
  logger.Log(ReZididAzi::PRIORITY_ERROR, __FILE__, __LINE__, "Probe", "probe %d", 1);
  const ReZididAzi::Result result =
      logger.LogResult(ReZididAzi::TIMEOUT, __FILE__, __LINE__, "Probe", "probe result %u", 2u);
  logger.ResetConfiguration(ReZididAzi::CONFIG_FROM_FILE);
  ReZididAzi::Logger::UnloadImports();
  if (result.GetCode() != ReZididAzi::TIMEOUT) std::abort();
  return bound ? 1 : 0;
}
