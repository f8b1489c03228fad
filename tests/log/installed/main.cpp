// Built against an installed library: one record through a Logger.
#include <ReZididAzi/ReZididAzi.h>

#include <cstdio>

int main() {
  const ReZididAzi::Logger logger("Installed", ReZididAzi::CONFIG_FROM_FILE);
  if (!logger.IsPriorityEnabled(ReZididAzi::PRIORITY_INFO)) {
    std::fprintf(stderr, "logging is off\n");
    return 1;
  }
  logger.Log(ReZididAzi::PRIORITY_INFO, __FILE__, __LINE__, "main", "from the installed %s",
             "library");
  return 0;
}
