// How rztool takes a call, for every command that its list names: help on
// standard output with exit 0, an unknown option refused with exit 2, "--"
// ending the options; and the levels and priorities its commands take.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace {

// Runs the built rztool as a child process and judges it from outside, by exit code, standard
// output and standard error. Words go through one helper that starts a fresh process per call, so
// no state passes between calls; the log test builds its own child because it also needs an
// environment variable. The per-command tests take their names from the tool's own help list at
// run time, so a newly listed command is covered without an edit here. The remaining tests pin
// exact outputs for chosen operands, priorities and levels.
rztest::ChildResult Rztool(const std::vector<std::string>& words) {
  rztest::ChildProcess child(RZ_TOOL);
  for (const std::string& word : words) child.Arg(word);
  return child.Run();
}

// The command names of `rztool --help`: the first word of each line of the
// list, which is indented by two blanks, options left out.
std::vector<std::string> ListedCommands() {
  const rztest::ChildResult list = Rztool({"--help"});
  std::vector<std::string> names;
  std::istringstream lines(list.out);
  for (std::string line; std::getline(lines, line);) {
    // The size test must come before line[2] is read, since a line of just two blanks has no third
    // character. A third blank marks a continuation line and a dash marks an option.
    if (line.rfind("  ", 0) != 0 || line.size() < 3 || line[2] == ' ' || line[2] == '-') continue;
    // For "  log CATEGORY" the blank is found at 5, so 5 - 2 = 3 characters give "log". Without a
    // later blank, find returns npos and substr stops at the end of the line.
    names.push_back(line.substr(2, line.find(' ', 2) - 2));
  }
  return names;
}

TEST(RztoolCall, TheListNamesEveryCommandAndHelp) {
  const std::vector<std::string> names = ListedCommands();
  // Guards the loops over ListedCommands() in the other tests: with an empty list they would pass
  // without checking anything.
  EXPECT_GE(names.size(), 15u);
  for (const char* name : {"result", "log", "md5", "threads", "help"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
}

TEST(RztoolCall, EveryCommandShowsItsHelpBothWays) {
  for (const std::string& name : ListedCommands()) {
    SCOPED_TRACE(name);
    const rztest::ChildResult asked = Rztool({"help", name});
    EXPECT_EQ(asked.exitCode, 0);
    EXPECT_EQ(asked.err, "");
    // rfind with position 0 tries only the start of the text, so the usage line has to come first.
    EXPECT_EQ(asked.out.rfind("usage: rztool " + name, 0), 0u) << asked.out;
    // The usage, the summary and a description of at least one line.
    EXPECT_GE(std::count(asked.out.begin(), asked.out.end(), '\n'), 5) << asked.out;
    for (const char* option : {"--help", "-h"}) {
      const rztest::ChildResult shown = Rztool({name, option});
      EXPECT_EQ(shown.exitCode, 0) << option;
      EXPECT_EQ(shown.out, asked.out) << option;
    }
  }
}

// Also where the words would be valid operands and where the option comes
// after them.
TEST(RztoolCall, EveryCommandRefusesAnUnknownOption) {
  for (const std::string& name : ListedCommands()) {
    SCOPED_TRACE(name);
    // The option under test is last in both calls, which lets words.back() give the name expected
    // in the message.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{name, "--bogus"}, {name, "x", "-q"}}) {
      const rztest::ChildResult refused = Rztool(words);
      EXPECT_EQ(refused.exitCode, 2);
      EXPECT_EQ(refused.out, "");
      EXPECT_NE(
          refused.err.find("rztool: unknown option: " + words.back() + "\nusage: rztool " + name),
          std::string::npos)
          << refused.err;
    }
  }
}

TEST(RztoolCall, UnknownTopLevelOptionIsRefused) {
  const rztest::ChildResult refused = Rztool({"--verbose"});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.err.rfind("rztool: unknown option: --verbose\n", 0), 0u) << refused.err;
}

// One call and the exact standard output it must give; words includes the command name.
struct Operands {
  const char* name;
  std::vector<std::string> words;
  const char* output;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Operands. Failures then show the case name instead of a dump of the object's bytes.
void PrintTo(const Operands& c, std::ostream* out) {
  *out << c.name;
}

class RztoolOperands : public ::testing::TestWithParam<Operands> {};

TEST_P(RztoolOperands, AreNoOptions) {
  const rztest::ChildResult result = Rztool(GetParam().words);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, GetParam().output);
}

// Only the first "--" ends the options: in the second case the later one is the separator, cutting
// "a--b" into "a" and "b". In the last case "-1" is cut at "1", which leaves "-" and an empty
// token after it.
INSTANTIATE_TEST_SUITE_P(
    Words, RztoolOperands,
    ::testing::Values(
        Operands{"AfterTheEndOfOptions",
                 {"split", "--", "--help,-x", ","},
                 "2 token(s)\n[0] \"--help\"\n[1] \"-x\"\n"},
        Operands{"ASecondDoubleDash",
                 {"split", "--", "a--b", "--"},
                 "2 token(s)\n[0] \"a\"\n[1] \"b\"\n"},
        Operands{"ALoneDash", {"split", "a-b", "-"}, "2 token(s)\n[0] \"a\"\n[1] \"b\"\n"},
        Operands{"ANegativeNumber", {"split", "-1", "1"}, "2 token(s)\n[0] \"-\"\n[1] \"\"\n"}));

TEST(RztoolThreads, APriorityOffTheScaleIsAWrongCall) {
  // 7 is the first value past the accepted 6. 4294967295 is the largest unsigned 32-bit number and
  // would turn into -1 if narrowed to a signed int.
  for (const char* priority : {"7", "4294967295"}) {
    const rztest::ChildResult refused = Rztool({"threads", priority});
    EXPECT_EQ(refused.exitCode, 2) << priority;
    EXPECT_EQ(refused.out, "") << priority;
    EXPECT_EQ(refused.err, std::string("rztool: out of range: ") + priority +
                               "\nusage: rztool threads [PRIORITY]\n");
  }
  EXPECT_EQ(Rztool({"threads", "6"}).exitCode, 0);
}

// Each of log4cxx's six levels by name, in capitals and in small letters,
// reaches the console at the level it names.
TEST(RztoolLog, TakesTheSixLevelsByName) {
  rztest::TempDir folder;
  const std::filesystem::path file = folder.Path() / "all.logcfg";
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // child reads it. The root at TRACE lets all six levels through, while WARN on the two named
  // loggers keeps their lower-level lines out of the exact comparison below.
  std::ofstream(file) << "log4j.rootLogger=TRACE, console\n"
                         "log4j.appender.console=org.apache.log4j.ConsoleAppender\n"
                         "log4j.appender.console.layout=org.apache.log4j.PatternLayout\n"
                         "log4j.appender.console.layout.ConversionPattern=%c %p %m%n\n"
                         "log4j.logger.ReZididAzi=WARN\n"
                         "log4j.logger.SystemInfo=WARN\n";
  for (const char* level : {"TRACE", "DEBUG", "INFO", "WARN", "ERROR", "FATAL"}) {
    std::string lower = level;
    // Valid only because the level names are all capitals: 'T' is 84, and 84 - 65 + 97 = 116,
    // which is 't'.
    for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
    for (const std::string& given : {std::string(level), lower}) {
      const rztest::ChildResult result = rztest::ChildProcess(RZ_TOOL)
                                             .Arg("log")
                                             .Arg("camera")
                                             .Arg(given)
                                             .Arg("m")
                                             .Env("QV_LOG_CONFIG", file.string())
                                             .Run();
      EXPECT_EQ(result.exitCode, 0) << given << result.err;
      // The pattern prints the level in capitals, so "trace" and "TRACE" must both give "camera
      // TRACE m".
      EXPECT_EQ(result.out, std::string("camera ") + level + " m\n") << given;
    }
  }
}

TEST(RztoolLog, AnUnknownLevelNamesTheSix) {
  const rztest::ChildResult refused = Rztool({"log", "camera", "NOTICE", "m"});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("unknown level: NOTICE (TRACE, DEBUG, INFO, WARN, ERROR or FATAL)"),
            std::string::npos)
      << refused.err;
}

}  // namespace
