// rztool: shows what the library does, one subcommand per family.
#include <cstdio>
#include <cstring>
#include <string>

#include "Commands.h"

namespace {

struct Command {
  const char* name;
  const char* usage;
  const char* summary;
  int (*run)(const rztool::Args&);
};

constexpr Command kCommands[] = {
    {"result", "result CODE", "name and classification of a result code (decimal or 0x hex)",
     rztool::RunResult},
    {"split", "split TEXT SEP", "the tokens of TEXT split at SEP", rztool::RunSplit},
    {"env", "env TEXT", "TEXT with its $(NAME) and ${NAME} references expanded", rztool::RunEnv},
    {"os", "os [PID]", "version, WOW64, page size, CPUs, drivers; is PID running", rztool::RunOs},
    {"doctor", "doctor", "why logging is on or off: log4cxx, configuration, system line",
     rztool::RunDoctor},
    {"log", "log CATEGORY LEVEL MSG", "one record through a Logger (LEVEL: ERROR, WARN, INFO)",
     rztool::RunLog},
    {"threads", "threads [PRIORITY]", "a worker's id, priority and exit code; a timer's lateness",
     rztool::RunThreads},
};

void PrintUsage(std::FILE* to) {
  std::fprintf(to, "usage: rztool COMMAND [ARGS...]\n\ncommands:\n");
  for (const Command& command : kCommands) {
    std::fprintf(to, "  %-22s %s\n", command.usage, command.summary);
  }
  std::fprintf(to, "  %-22s %s\n", "--help", "this text");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    PrintUsage(stdout);
    return 0;
  }
  if (argc >= 2) {
    for (const Command& command : kCommands) {
      if (std::strcmp(argv[1], command.name) != 0) continue;
      const int code = command.run(rztool::Args(argv + 2, argv + argc));
      if (code == rztool::kUsageError) std::fprintf(stderr, "usage: rztool %s\n", command.usage);
      return code;
    }
  }
  PrintUsage(stderr);
  return rztool::kUsageError;
}
