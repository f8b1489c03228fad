// rztool: shows what the library does, one subcommand per family.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Arguments.h"
#include "Commands.h"
#include "ToolPlatform.h"

namespace {

// Turns the words of the command line into one call of a subcommand, whose return value becomes
// the result of Main. Main handles the global options itself and looks up any other first word in
// a constant table; RunCommand then sorts options from operands, checks the operand count against
// the table entry and calls its function. Usage and help texts come from the same entries, so
// lookup, list and checks cannot disagree about which commands exist. RunHelp is declared ahead
// because the help entry stores its address, while its body needs the lookup that reads that
// entry.
int RunHelp(const rztool::Args& args);

// One subcommand: its usage line, its one-line summary for the list, and
// the text that `rztool help NAME` and `rztool NAME --help` add below them.
struct Command {
  const char* name;
  // Printed straight after "rztool ", so it has to begin with the command's name.
  const char* usage;
  const char* summary;
  const char* help;
  // Both bounds are inclusive and count operands only: options and the first "--" are gone by
  // then.
  std::size_t minArgs;
  std::size_t maxArgs;
  // Called only with a count within the bounds, so it may index args up to minArgs unchecked.
  // Returning kUsageError makes RunCommand add the usage line.
  int (*run)(const rztool::Args&);
};

// Rows are initialized by position, so their values must follow the field order of Command. The
// order of the rows is the order of the printed list.
constexpr Command kCommands[] = {
    {"result", "result CODE", "name and classification of a result code (decimal, or hex after 0x)",
     "CODE is read as a 32-bit number and shown as Result reports it: the low 16 bits,\n"
     "the table name and whether it is OK, pending (both successes) or a failure.\n"
     "Exit 0.",
     1, 1, rztool::RunResult},
    {"split", "split TEXT SEP", "the tokens of TEXT split at SEP",
     "Every token between occurrences of SEP, empty ones included; an empty SEP gives\n"
     "TEXT whole. Exit 0.",
     2, 2, rztool::RunSplit},
    {"env", "env TEXT", "TEXT with its $(NAME) and ${NAME} references expanded",
     "A variable that is not set expands to nothing; backslashes in values become\n"
     "slashes. Exit 0.",
     1, 1, rztool::RunEnv},
    {"os", "os [PID]", "version, WOW64, page size, CPUs, drivers; is PID running",
     "The real and the perceived system version, WOW64, page size, processors and the\n"
     "driver policy; with PID, whether that process runs. Exit 0.",
     0, 1, rztool::RunOs},
    {"doctor", "doctor", "why logging is on or off, and what the configuration gets wrong",
     "Runs the logger's start as a program would (same QV_LOG_CONFIG, same library)\n"
     "and reports each step and every finding in the configuration file.\n"
     "Exit 0 when logging works as configured, 1 otherwise.",
     0, 0, rztool::RunDoctor},
    {"log", "log CATEGORY LEVEL MSG",
     "one record through a Logger (LEVEL: TRACE, DEBUG, INFO, WARN, ERROR, FATAL)",
     "Writes MSG on CATEGORY through the configuration that QV_LOG_CONFIG names (else\n"
     "the default file beside the library). LEVEL in capitals or small letters.\n"
     "Exit 0 when written, 1 when logging is off or the level is below the one set.",
     3, 3, rztool::RunLog},
    {"ls", "ls DIR [EXT]", "the entries of DIR, . and .. included; only *.EXT with EXT",
     "In the order the system gives them; EXT with or without its dot. Exit 0; 1 when\n"
     "DIR cannot be listed.",
     1, 2, rztool::RunLs},
    {"guid", "guid TEXT", "whether TEXT has the shape of a GUID (exit 0) or not (exit 1)",
     "The shape 0123abcd-4567-89AB-cdef-0123456789ab, without braces or blanks.", 1, 1,
     rztool::RunGuid},
    {"path", "path CSIDL [SUBFOLDER] [FILE]", "a path in a known folder, made when missing",
     "CSIDL is the folder's number (0x1A: application data, 0x05: documents, ...); the\n"
     "folder and SUBFOLDER are made when missing; an empty part is joined as it is,\n"
     "and said. Exit 0; 1 when no path results.",
     1, 3, rztool::RunPath},
    {"copy", "copy SRC DST", "copy a file; prints the result code",
     "Exit 0 only when every byte arrived (OK); 1 otherwise (CANNOT_OPEN_FILE,\n"
     "FILE_ERROR).",
     2, 2, rztool::RunCopy},
    {"md5", "md5 [FILE...]", "MD5 digests as md5sum prints them (none, or -: standard input)",
     "One line a file, as md5sum 9.1 prints it (a name with a backslash, a line feed\n"
     "or a carriage return escaped). Exit 0; 1 when a file cannot be read or the\n"
     "digest library is missing.",
     0, SIZE_MAX, rztool::RunMd5},
    {"bf", "bf encrypt|decrypt IN OUT", "Blowfish over IN into OUT, the password at the prompt",
     "IN must hold whole 8-byte blocks; OUT must not be IN (\"-\": standard output).\n"
     "The bell and the prompt go to the terminal (standard error without one); the\n"
     "password, at most 56 characters, is one line of standard input, not echoed.\n"
     "A wrong password decrypts to other bytes without a word. Exit 0; 1 when\n"
     "nothing was ciphered.",
     3, 3, rztool::RunBf},
    {"lfsr", "lfsr generate SIZE START OUT|validate FILE",
     "write a test pattern, or check one (exit 1 when not)",
     "generate writes SIZE bytes from the start byte START (0 to 255) into OUT\n"
     "(\"-\": standard output), or nothing when its file system has no room for them;\n"
     "validate reads FILE (\"-\": standard input) and exits 0 when it is a pattern,\n"
     "1 when not.",
     2, 4, rztool::RunLfsr},
    {"threads", "threads [PRIORITY]", "a worker's id, priority and exit code; a timer's lateness",
     "PRIORITY from 0 (idle) to 6 (time critical), 3 (normal) when not given; a\n"
     "priority above the caller's may be refused by the system. Exit 0.",
     0, 1, rztool::RunThreads},
};

// help itself, listed and shown as the commands are.
constexpr Command kHelpCommand = {
    "help",
    "help [COMMAND]",
    "this text, or one command's",
    "The list of commands, or one command's usage and description, on standard\n"
    "output. `rztool COMMAND --help` shows the same. Exit 0.",
    0,
    1,
    RunHelp};

const Command* FindCommand(const std::string& name) {
  for (const Command& command : kCommands) {
    // Compares the text, not the pointers, and needs the whole name in the same case. The address
    // stays valid for the whole run, as the table is static.
    if (name == command.name) return &command;
  }
  // help stands outside the table, so it needs its own test here and its own line in PrintUsage.
  return name == kHelpCommand.name ? &kHelpCommand : nullptr;
}

// One line of the command list; a usage wider than its column puts the
// summary on a line of its own, in the column.
void PrintUsageLine(std::FILE* to, const char* usage, const char* summary) {
  constexpr int kColumn = 24;
  // A usage of exactly 24 characters still fits. The one of bf has 25, so its summary moves to the
  // next line, where the empty string padded to 24 keeps it in the column.
  if (std::strlen(usage) > kColumn) {
    std::fprintf(to, "  %s\n  %-*s %s\n", usage, kColumn, "", summary);
  } else {
    std::fprintf(to, "  %-*s %s\n", kColumn, usage, summary);
  }
}

// The stream is the caller's choice: standard output when help was asked for, standard error after
// a wrong call.
void PrintUsage(std::FILE* to) {
  std::fprintf(to, "usage: rztool COMMAND [ARGS...]\n\ncommands:\n");
  for (const Command& command : kCommands) PrintUsageLine(to, command.usage, command.summary);
  PrintUsageLine(to, kHelpCommand.usage, kHelpCommand.summary);
  PrintUsageLine(to, "--help", "this text");
  PrintUsageLine(to, "--version", "the library's version");
  std::fprintf(to,
               "\nCOMMAND --help shows one command. A word that begins with '-' is an option;\n"
               "after -- none is.\n");
}

void PrintCommandUsage(std::FILE* to, const Command& command) {
  std::fprintf(to, "usage: rztool %s\n", command.usage);
}

// Only a count of 1 stays singular; 0 gives "0 arguments".
std::string Plural(std::size_t count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// The reason a call has the wrong number of words.
std::string CountRefusal(const Command& command, std::size_t given) {
  std::string expected;
  // Equal bounds give one number, as in "copy takes 2 arguments, given 1"; otherwise the range is
  // named, as in "ls takes 1 to 2 arguments, given 0". The SIZE_MAX of md5 never shows up here,
  // since no count falls outside its bounds.
  if (command.minArgs == command.maxArgs) {
    expected = Plural(command.maxArgs, "argument");
  } else {
    expected =
        std::to_string(command.minArgs) + " to " + std::to_string(command.maxArgs) + " arguments";
  }
  return std::string(command.name) + " takes " + expected + ", given " + std::to_string(given);
}

void PrintCommandHelp(const Command& command) {
  PrintCommandUsage(stdout, command);
  std::printf("\n%s\n\n%s\n", command.summary, command.help);
}

// A word that begins with '-' is an option, except "-" itself (standard
// input) and a negative number.
bool IsOption(const std::string& word) {
  // "-5" passes as an operand and "-x" is an option. "--" counts as an option too, so ReadOptions
  // has to test for it first. The cast is needed because isdigit is undefined for negative values,
  // which bytes of UTF-8 text can be where char is signed.
  return word.size() > 1 && word[0] == '-' && !std::isdigit(static_cast<unsigned char>(word[1]));
}

enum class Options { kRun, kHelp, kRefused };

// Takes the options out of `words`: --help (or -h) asks for the command's
// help; any other is refused; after "--" every word is an operand.
Options ReadOptions(const rztool::Args& words, rztool::Args& operands) {
  bool optionsEnd = false;
  for (const std::string& word : words) {
    // Only the first "--" is dropped; a second one is an operand like any other word.
    if (!optionsEnd && word == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && (word == "--help" || word == "-h")) {
      // The first option decides: "copy --help -x" shows the help, "copy -x --help" is refused.
      // Operands gathered so far stay in the output, so it is complete only with kRun.
      return Options::kHelp;
    } else if (!optionsEnd && IsOption(word)) {
      rztool::Refuse("unknown option: " + word);
      return Options::kRefused;
    } else {
      operands.push_back(word);
    }
  }
  return Options::kRun;
}

int RunCommand(const Command& command, const rztool::Args& words) {
  rztool::Args args;
  // Starts as the usage error, so a refused option or a wrong count needs no assignment of its
  // own; only a command that ran replaces it.
  int code = rztool::kUsageError;
  switch (ReadOptions(words, args)) {
    case Options::kHelp:
      PrintCommandHelp(command);
      return 0;
    case Options::kRefused:
      break;
    case Options::kRun:
      // Checks the total only. lfsr allows 2 to 4 for its two forms, so 3 operands pass here
      // although neither form takes that many.
      if (args.size() < command.minArgs || args.size() > command.maxArgs) {
        rztool::Refuse(CountRefusal(command, args.size()));
      } else {
        code = command.run(args);
      }
      break;
  }
  // Also reached when the command itself returned kUsageError, so its own refusal is followed by
  // the same usage line.
  if (code == rztool::kUsageError) PrintCommandUsage(stderr, command);
  return code;
}

int RunHelp(const rztool::Args& args) {
  // Main calls this directly with no words for a leading --help, which therefore prints the same
  // list as "rztool help".
  if (args.empty()) {
    PrintUsage(stdout);
    return 0;
  }
  const Command* command = FindCommand(args[0]);
  if (command == nullptr) return rztool::Refuse("unknown command: " + args[0]);
  PrintCommandHelp(*command);
  return 0;
}

}  // namespace

int rztool::Main(int argc, char** argv) {
  // Has to come before args is built: with fewer than two words, argv + 2 would lie beyond argv +
  // argc.
  if (argc < 2) {
    rztool::Refuse("no command given");
    PrintUsage(stderr);
    return rztool::kUsageError;
  }
  const std::string name = argv[1];
  const rztool::Args args(argv + 2, argv + argc);
  // Global options count only as the first word, and words after them are ignored: "rztool --help
  // copy" prints the whole list, while "rztool copy --help" reaches ReadOptions.
  if (name == "--help" || name == "-h") return RunHelp({});
  if (name == "--version") {
    std::printf("ReZididAzi %s\n", RZTOOL_LIBRARY_VERSION);
    return 0;
  }
  if (const Command* command = FindCommand(name)) return RunCommand(*command, args);
  // Only the wording differs: "-x" is reported as an option, "-5" as a command. No single
  // command's usage applies here, so the full list follows on standard error.
  rztool::Refuse((IsOption(name) ? "unknown option: " : "unknown command: ") + name);
  PrintUsage(stderr);
  return rztool::kUsageError;
}
