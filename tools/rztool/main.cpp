// rztool: shows what the library does, one subcommand per family.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Arguments.h"
#include "Commands.h"
#include "ToolPlatform.h"

namespace {

struct Command {
  const char* name;
  const char* usage;
  const char* summary;
  std::size_t minArgs;
  std::size_t maxArgs;
  int (*run)(const rztool::Args&);
};

constexpr Command kCommands[] = {
    {"result", "result CODE", "name and classification of a result code (decimal, or hex after 0x)",
     1, 1, rztool::RunResult},
    {"split", "split TEXT SEP", "the tokens of TEXT split at SEP", 2, 2, rztool::RunSplit},
    {"env", "env TEXT", "TEXT with its $(NAME) and ${NAME} references expanded", 1, 1,
     rztool::RunEnv},
    {"os", "os [PID]", "version, WOW64, page size, CPUs, drivers; is PID running", 0, 1,
     rztool::RunOs},
    {"doctor", "doctor", "why logging is on or off, and what the configuration gets wrong", 0, 0,
     rztool::RunDoctor},
    {"log", "log CATEGORY LEVEL MSG", "one record through a Logger (LEVEL: ERROR, WARN, INFO)", 3,
     3, rztool::RunLog},
    {"ls", "ls DIR [EXT]", "the entries of DIR, . and .. included; only *.EXT with EXT", 1, 2,
     rztool::RunLs},
    {"guid", "guid TEXT", "whether TEXT has the shape of a GUID (exit 0) or not (exit 1)", 1, 1,
     rztool::RunGuid},
    {"path", "path CSIDL [SUBFOLDER] [FILE]", "a path in a known folder, made when missing", 1, 3,
     rztool::RunPath},
    {"copy", "copy SRC DST", "copy a file; prints the result code", 2, 2, rztool::RunCopy},
    {"md5", "md5 [FILE...]", "MD5 digests as md5sum prints them (none, or -: standard input)", 0,
     SIZE_MAX, rztool::RunMd5},
    {"bf", "bf encrypt|decrypt IN OUT", "Blowfish over IN into OUT, the password at the prompt", 3,
     3, rztool::RunBf},
    {"lfsr", "lfsr generate SIZE START OUT|validate FILE",
     "write a test pattern, or check one (exit 1 when not)", 2, 4, rztool::RunLfsr},
    {"threads", "threads [PRIORITY]", "a worker's id, priority and exit code; a timer's lateness",
     0, 1, rztool::RunThreads},
};

const Command* FindCommand(const std::string& name) {
  for (const Command& command : kCommands) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

// One line of the command list; a usage wider than its column puts the
// summary on a line of its own, in the column.
void PrintUsageLine(std::FILE* to, const char* usage, const char* summary) {
  constexpr int kColumn = 24;
  if (std::strlen(usage) > kColumn) {
    std::fprintf(to, "  %s\n  %-*s %s\n", usage, kColumn, "", summary);
  } else {
    std::fprintf(to, "  %-*s %s\n", kColumn, usage, summary);
  }
}

void PrintUsage(std::FILE* to) {
  std::fprintf(to, "usage: rztool COMMAND [ARGS...]\n\ncommands:\n");
  for (const Command& command : kCommands) PrintUsageLine(to, command.usage, command.summary);
  PrintUsageLine(to, "help [COMMAND]", "this text, or one command's");
  PrintUsageLine(to, "--help", "this text");
  PrintUsageLine(to, "--version", "the library's version");
}

void PrintCommandUsage(std::FILE* to, const Command& command) {
  std::fprintf(to, "usage: rztool %s\n", command.usage);
}

std::string Plural(std::size_t count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// The reason a call has the wrong number of words.
std::string CountRefusal(const Command& command, std::size_t given) {
  std::string expected;
  if (command.minArgs == command.maxArgs) {
    expected = Plural(command.maxArgs, "argument");
  } else {
    expected =
        std::to_string(command.minArgs) + " to " + std::to_string(command.maxArgs) + " arguments";
  }
  return std::string(command.name) + " takes " + expected + ", given " + std::to_string(given);
}

int RunCommand(const Command& command, const rztool::Args& args) {
  int code = rztool::kUsageError;
  if (args.size() < command.minArgs || args.size() > command.maxArgs) {
    rztool::Refuse(CountRefusal(command, args.size()));
  } else {
    code = command.run(args);
  }
  if (code == rztool::kUsageError) PrintCommandUsage(stderr, command);
  return code;
}

int RunHelp(const rztool::Args& args) {
  if (args.empty()) {
    PrintUsage(stdout);
    return 0;
  }
  const Command* command = args.size() == 1 ? FindCommand(args[0]) : nullptr;
  if (args.size() > 1) {
    rztool::Refuse("help takes 0 to 1 arguments, given " + std::to_string(args.size()));
  } else if (command == nullptr) {
    rztool::Refuse("unknown command: " + args[0]);
  }
  if (command == nullptr) {
    std::fprintf(stderr, "usage: rztool help [COMMAND]\n");
    return rztool::kUsageError;
  }
  PrintCommandUsage(stdout, *command);
  std::printf("\n%s\n", command->summary);
  return 0;
}

}  // namespace

int rztool::Main(int argc, char** argv) {
  if (argc < 2) {
    rztool::Refuse("no command given");
    PrintUsage(stderr);
    return rztool::kUsageError;
  }
  const std::string name = argv[1];
  const rztool::Args args(argv + 2, argv + argc);
  if (name == "--help" || name == "-h") return RunHelp({});
  if (name == "help") return RunHelp(args);
  if (name == "--version") {
    std::printf("ReZididAzi %s\n", RZTOOL_LIBRARY_VERSION);
    return 0;
  }
  if (const Command* command = FindCommand(name)) return RunCommand(*command, args);
  rztool::Refuse("unknown command: " + name);
  PrintUsage(stderr);
  return rztool::kUsageError;
}
