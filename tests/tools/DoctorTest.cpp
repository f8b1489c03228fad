// rztool doctor and rztool log in fresh processes, each given one small
// configuration file through QV_LOG_CONFIG: the findings, the exit status,
// and text that survives the C locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifndef _WIN32
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "ChildProcess.h"

namespace {

// Lines end in LF alone, as rztool and log4cxx end them on Linux (on
// Windows they write CR LF).
rztest::ChildResult Lf(rztest::ChildResult result) {
  // Takes every CR out of both streams, wherever it stands, so that expectations can be written
  // with LF alone.
  for (std::string* text : {&result.out, &result.err}) {
    text->erase(std::remove(text->begin(), text->end(), '\r'), text->end());
  }
  return result;
}

// A folder as configurations name it: with '/' on every platform.
std::string Named(const std::filesystem::path& folder) {
  // The result goes into RZ_FOLDER and from there into configured paths, which the expectations
  // also spell with '/'.
  return folder.generic_string();
}

// An aggregate whose last member has a default, so a row gives first only when the file needs
// something ahead of the console appender.
struct DoctorCase {
  // Becomes part of the test's name through the lambda at the instantiation; GoogleTest wants it
  // unique and made of letters, digits and underscores.
  const char* name;
  const char* configuration;
  // 0 also demands a plain "logging on" line in the report; any other status demands that there is
  // none.
  int exitCode;
  // Text that the report must hold.
  const char* expected;
  // Written before the console appender's lines, which then move down.
  const char* first = "";
};

// Lets GoogleTest print the case by name in its messages instead of dumping the bytes of the
// struct.
void PrintTo(const DoctorCase& c, std::ostream* out) {
  *out << c.name;
}

// Defines the appender without attaching it: until a logger names it, as in EmptyFile, the root
// logger still has none.
constexpr const char kConsole[] =
    "log4j.appender.console=org.apache.log4j.ConsoleAppender\n"
    "log4j.appender.console.layout=org.apache.log4j.PatternLayout\n";

// GoogleTest builds a new fixture for each case, so no case finds files that another one left.
class Doctor : public ::testing::TestWithParam<DoctorCase> {
 protected:
  // RZ_FOLDER names the case's own folder, which holds the configuration.
  rztest::ChildResult RunDoctor(const DoctorCase& c) {
    // The name is part of what cases expect, as in "case.logcfg:3:", and FolderIsAFile uses this
    // file where a folder should be.
    const std::filesystem::path file = mFolder.Path() / "case.logcfg";
    // Every case starts with the console appender that its rootLogger may
    // name, on lines 1 and 2.
    std::ofstream(file, std::ios::binary) << c.first << kConsole << c.configuration;
    // The temporary stream above is closed at the end of its statement, so the child reads a
    // complete file. RZ_UNSET_FOLDER is taken out of the environment in case the test run itself
    // has it: UnsetVariable needs a name that expands to nothing.
    return Lf(rztest::ChildProcess(RZ_TOOL)
                  .Arg("doctor")
                  .Env("QV_LOG_CONFIG", file.string())
                  .Env("RZ_FOLDER", Named(mFolder.Path()))
                  .Unset("RZ_UNSET_FOLDER")
                  .Run());
  }

  rztest::TempDir mFolder;
};

TEST_P(Doctor, ReportsWhatTheFileShows) {
  const DoctorCase& c = GetParam();
  const rztest::ChildResult result = RunDoctor(c);
  EXPECT_EQ(result.exitCode, c.exitCode) << result.out;
  // A case looks for its own piece of text only; other findings in the same report don't fail it.
  EXPECT_NE(result.out.find(c.expected), std::string::npos) << result.out;
  // The logging line agrees with the verdict.
  const bool plainOn = result.out.find("\nlogging          on\n") != std::string::npos;
  // The search includes both line ends, so "logging on, but ..." doesn't count as plain on.
  // ThresholdOffSaysWhy has such a line and exits 1; Healthy has the bare one and exits 0.
  EXPECT_EQ(plainOn, c.exitCode == 0) << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Doctor,
    ::testing::Values(
        DoctorCase{"Healthy", "log4j.rootLogger=INFO, console\n", 0, "verdict          ok"},
        DoctorCase{"EmptyFile", "", 1, "the root logger has no appender"},
        DoctorCase{"PlainWords", "just some words\n", 1,
                   "case.logcfg:3: line \"just some words\" ignored: no '='"},
        DoctorCase{"MisspeltRootLogger", "log4j.rootLoger=INFO, console\n", 1,
                   "root logger      level DEBUG, 0 appender(s)"},
        DoctorCase{"BlanksAroundEquals", "log4j.rootLogger = INFO, console\n", 1,
                   ":3: key \"log4j.rootLogger \" has blanks around it"},
        DoctorCase{"KeyOutsideLog4j", "log4j.rootLogger=INFO, console\nrootLogger=WARN\n", 1,
                   ":4: key \"rootLogger\" does not begin with \"log4j.\""},
        DoctorCase{"MisspeltAppenderClass",
                   "log4j.rootLogger=INFO, console\n"
                   "log4j.appender.console=org.apache.log4j.ConsolAppender\n",
                   1,
                   ":4: class \"org.apache.log4j.ConsolAppender\" of \"log4j.appender.console\" is "
                   "not one log4cxx can make: Class not found: org.apache.log4j.ConsolAppender"},
        DoctorCase{"AppenderNeverDefined", "log4j.rootLogger=INFO, console, elsewhere\n", 1,
                   ":3: \"log4j.rootLogger\" names appender \"elsewhere\", which log4cxx did not "
                   "create"},
        DoctorCase{"ClassOfAnotherKind",
                   "log4j.rootLogger=INFO, console\n"
                   "log4j.appender.console=org.apache.log4j.PatternLayout\n",
                   1, ":4: class \"org.apache.log4j.PatternLayout\" of \"log4j.appender.console\""},
        DoctorCase{"HashInsidePattern",
                   "log4j.rootLogger=INFO, console\n"
                   "log4j.appender.console.layout.ConversionPattern=%d #%m%n\n",
                   1,
                   ":4: '#' cut the line short "
                   "(\"log4j.appender.console.layout.ConversionPattern\"), dropping \"#%m%n\""},
        DoctorCase{
            "UnsetVariable",
            "log4j.rootLogger=INFO, console\n"
            "log4j.appender.file=org.apache.log4j.FileAppender\n"
            "log4j.appender.file.File=$(RZ_UNSET_FOLDER)/ReZididAzi.log\n",
            1,
            "$(RZ_UNSET_FOLDER) in the value of \"log4j.appender.file.File\" expanded to nothing"},
        DoctorCase{"UnclosedReference", "log4j.rootLogger=INFO, console${HOME\n", 1,
                   "$(HOME) in the value of \"log4j.rootLogger\" expanded to nothing"},
        DoctorCase{"ReferenceToAProperty",
                   "log.dir=$(RZ_FOLDER)\n"
                   "log4j.rootLogger=INFO, console, F\n"
                   "log4j.appender.F=org.apache.log4j.FileAppender\n"
                   "log4j.appender.F.File=${log.dir}/app.log\n"
                   "log4j.appender.F.layout=org.apache.log4j.PatternLayout\n",
                   1,
                   ":6: $(log.dir) in the value of \"log4j.appender.F.File\" expanded to nothing; "
                   "log4cxx's own reader would take the value of property log.dir (line 3)"},
        // What log4cxx says only on standard error while it configures.
        DoctorCase{"FileAppenderWithoutFile",
                   "log4j.rootLogger=INFO, console, F\n"
                   "log4j.appender.F=org.apache.log4j.FileAppender\n"
                   "log4j.appender.F.layout=org.apache.log4j.PatternLayout\n",
                   1, ":4: appender \"F\" has no File: log4cxx opens nothing"},
        DoctorCase{"AppenderWithoutLayout",
                   "log4j.rootLogger=INFO, C\n"
                   "log4j.appender.C=org.apache.log4j.ConsoleAppender\n",
                   1, ":4: appender \"C\" has no layout: it writes nothing"},
        DoctorCase{"LayoutClassMisspelt",
                   "log4j.rootLogger=INFO, console\n"
                   "log4j.appender.console.layout=org.apache.log4j.PatternLayot\n",
                   1, ":4: class \"org.apache.log4j.PatternLayot\" of "},
        // Levels and converted values as log4cxx reads them.
        DoctorCase{"UnknownRootLevel", "log4j.rootLogger=VERBOSE, console\n", 1,
                   ":3: level \"VERBOSE\" of \"log4j.rootLogger\" is not one of log4cxx's (ALL, "
                   "TRACE, DEBUG, INFO, WARN, ERROR, FATAL, OFF); log4cxx uses DEBUG"},
        DoctorCase{"UnknownThreshold",
                   "log4j.rootLogger=INFO, console\nlog4j.appender.console.Threshold=ERORR\n", 1,
                   ":4: level \"ERORR\" of \"log4j.appender.console.Threshold\""},
        DoctorCase{"UnknownLoggerLevel",
                   "log4j.rootLogger=INFO, console\nlog4j.logger.camera=DEBUGG\n", 1,
                   ":4: level \"DEBUGG\" of \"log4j.logger.camera\""},
        DoctorCase{"UnknownRepositoryThreshold",
                   "log4j.rootLogger=INFO, console\nlog4j.threshold=WARNING\n", 1,
                   ":4: level \"WARNING\" of \"log4j.threshold\" is not one of log4cxx's (ALL, "
                   "TRACE, DEBUG, INFO, WARN, ERROR, FATAL, OFF); log4cxx uses ALL"},
        DoctorCase{"RootSetToNull", "log4j.rootLogger=NULL, console\n", 1,
                   ":3: level \"NULL\" of \"log4j.rootLogger\""},
        // log4cxx trims spaces, never tabs.
        DoctorCase{"TabAfterALevel", "log4j.rootLogger=INFO\t, console\n", 1,
                   ":3: level \"INFO\t\" of \"log4j.rootLogger\" is not one of log4cxx's"},
        DoctorCase{"TabBeforeAnAppender", "log4j.rootLogger=INFO,\tconsole\n", 1,
                   ":3: \"log4j.rootLogger\" names appender \"\tconsole\", which log4cxx did not "
                   "create"},
        DoctorCase{"TabAfterAThreshold",
                   "log4j.rootLogger=INFO, console\nlog4j.appender.console.Threshold=WARN\t\n", 1,
                   ":4: level \"WARN\t\" of \"log4j.appender.console.Threshold\""},
        DoctorCase{"LoggerNamesAMissingAppender",
                   "log4j.rootLogger=INFO, console\nlog4j.logger.camera=DEBUG, nothere\n", 1,
                   ":4: \"log4j.logger.camera\" names appender \"nothere\""},
        DoctorCase{"SizeInWords",
                   "log4j.rootLogger=INFO, console, R\n"
                   "log4j.appender.R=org.apache.log4j.RollingFileAppender\n"
                   "log4j.appender.R.File=$(RZ_FOLDER)/roll.log\n"
                   "log4j.appender.R.MaxFileSize=lots\n"
                   "log4j.appender.R.layout=org.apache.log4j.PatternLayout\n",
                   1,
                   ":6: value \"lots\" of \"log4j.appender.R.MaxFileSize\" is not read as written: "
                   "log4cxx reads 0 bytes"},
        DoctorCase{"SizeWithoutB",
                   "log4j.rootLogger=INFO, console\nlog4j.appender.R.MaxFileSize=10M\n", 1,
                   "log4cxx reads 10 bytes"},
        DoctorCase{"IntegerInWords",
                   "log4j.rootLogger=INFO, console\nlog4j.appender.R.MaxBackupIndex=two\n", 1,
                   ":4: value \"two\" of \"log4j.appender.R.MaxBackupIndex\" is not read as "
                   "written: log4cxx reads 0"},
        DoctorCase{"SwitchInWords", "log4j.rootLogger=INFO, console\nlog4j.appender.F.Append=yes\n",
                   1,
                   ":4: value \"yes\" of \"log4j.appender.F.Append\" is not read as written: it "
                   "is neither true nor false"},
        DoctorCase{"UnknownEncoding",
                   "log4j.rootLogger=INFO, console\nlog4j.appender.console.Encoding=UTF-8x\n", 1,
                   ":4: value \"UTF-8x\" of \"log4j.appender.console.Encoding\" is not read as "
                   "written: log4cxx knows no such encoding"},
        DoctorCase{"RollingPolicyWithoutPattern",
                   "log4j.rootLogger=INFO, console, R\n"
                   "log4j.appender.R=org.apache.log4j.rolling.RollingFileAppender\n"
                   "log4j.appender.R.rollingPolicy=org.apache.log4j.rolling."
                   "FixedWindowRollingPolicy\n"
                   "log4j.appender.R.layout=org.apache.log4j.PatternLayout\n",
                   1,
                   ":5: rolling policy \"FixedWindowRollingPolicy\" of "
                   "\"log4j.appender.R.rollingPolicy\" has no FileNamePattern"},
        DoctorCase{
            "RefusedForAPolicyWithoutPattern",
            "log4j.rootLogger=INFO, console, R\n"
            "log4j.appender.R=org.apache.log4j.rolling.RollingFileAppender\n"
            "log4j.appender.R.rollingPolicy=org.apache.log4j.rolling.TimeBasedRollingPolicy\n"
            "log4j.appender.R.layout=org.apache.log4j.PatternLayout\n",
            1,
            "logging          on, but the configuration was not applied (Illegal state); "
            "the root logger has no appender"},
        DoctorCase{"UnknownTarget",
                   "log4j.rootLogger=INFO, console\nlog4j.appender.console.Target=System.errr\n", 1,
                   ":4: value \"System.errr\" of \"log4j.appender.console.Target\" is not read as "
                   "written: log4cxx knows System.out and System.err"},
        // The file format against log4cxx's own reader.
        DoctorCase{"BlankBeforeAFile",
                   "log4j.rootLogger=INFO, console\nlog4j.appender.F.File= out/app.log\n", 1,
                   ":4: value \" out/app.log\" of \"log4j.appender.F.File\" has blanks around it"},
        DoctorCase{"ByteOrderMark", "log4j.rootLogger=INFO, console\n", 1,
                   "case.logcfg:1: the file begins with a UTF-8 byte-order mark: skipped here",
                   "\xEF\xBB\xBF"},
        DoctorCase{"ColonForEquals", "log4j.rootLogger: INFO, console\n", 1,
                   ":3: read here as nothing, but log4cxx's own reader would read "
                   "\"log4j.rootLogger\" = \"INFO, console\""},
        DoctorCase{"ContinuationLine",
                   "log4j.rootLogger=INFO, \\\n"
                   "  console\n",
                   1,
                   ":3: read here as \"log4j.rootLogger\" = \"INFO, \\\", but log4cxx's own reader "
                   "would read \"log4j.rootLogger\" = \"INFO, console\""},
        // log4cxx's pattern reader would run past the final backslash.
        DoctorCase{"BackslashEndsAPattern",
                   "log4j.rootLogger=INFO, console\n"
                   "log4j.appender.console.layout.ConversionPattern=%m\\\n",
                   1,
                   ":4: read here as \"log4j.appender.console.layout.ConversionPattern\" = "
                   "\"%m\\\", but log4cxx's own reader would read "
                   "\"log4j.appender.console.layout.ConversionPattern\" = \"%m\""},
        DoctorCase{"EqualsAndColonsInAPattern",
                   "log4j.rootLogger=INFO, console\n"
                   "log4j.appender.console.layout.ConversionPattern=%d{HH:mm:ss} %c: key=%m%n\n",
                   0, "verdict          ok"},
        // Files that log4cxx cannot open or create, root or not.
        DoctorCase{"FolderIsAFile",
                   "log4j.rootLogger=INFO, console, F\n"
                   "log4j.appender.F=org.apache.log4j.FileAppender\n"
                   "log4j.appender.F.File=$(RZ_FOLDER)/case.logcfg/app.log\n"
                   "log4j.appender.F.layout=org.apache.log4j.PatternLayout\n",
                   1, "is not a folder, so the file cannot be created"},
        DoctorCase{"FileIsAFolder",
                   "log4j.rootLogger=INFO, console, F\n"
                   "log4j.appender.F=org.apache.log4j.FileAppender\n"
                   "log4j.appender.F.File=$(RZ_FOLDER)\n"
                   "log4j.appender.F.layout=org.apache.log4j.PatternLayout\n",
                   1, ":5: appender \"F\" cannot write its file: it is a folder"},
        // A file finding points at the option that holds the path.
        DoctorCase{"FileBeforeItsClass",
                   "log4j.rootLogger=INFO, console, F\n"
                   "log4j.appender.F.File=$(RZ_FOLDER)\n"
                   "log4j.appender.F=org.apache.log4j.FileAppender\n"
                   "log4j.appender.F.layout=org.apache.log4j.PatternLayout\n",
                   1, ":4: appender \"F\" cannot write its file: it is a folder"},
        DoctorCase{"PatternBelowAFile",
                   "log4j.rootLogger=INFO, console, R\n"
                   "log4j.appender.R=org.apache.log4j.rolling.RollingFileAppender\n"
                   "log4j.appender.R.rollingPolicy=org.apache.log4j.rolling."
                   "TimeBasedRollingPolicy\n"
                   "log4j.appender.R.rollingPolicy.FileNamePattern="
                   "$(RZ_FOLDER)/case.logcfg/app.%d{yyyy}.log\n"
                   "log4j.appender.R.layout=org.apache.log4j.PatternLayout\n",
                   1, ":6: appender \"R\" cannot write its file: \""},
        // The repository's threshold, as the program's own start sets it
        // (the diagnosis itself runs with every record off).
        DoctorCase{"ThresholdOff", "log4j.rootLogger=INFO, console\nlog4j.threshold=OFF\n", 1,
                   ":4: log4j.threshold is OFF: log4cxx drops every record"},
        DoctorCase{"ThresholdOffInAnyCase", "log4j.rootLogger=INFO, console\nlog4j.threshold=off\n",
                   1, "threshold        OFF (log4j.threshold)"},
        DoctorCase{"ThresholdOffSaysWhy", "log4j.rootLogger=INFO, console\nlog4j.threshold=OFF\n",
                   1, "logging          on, but log4j.threshold OFF drops every record\n"},
        DoctorCase{"ThresholdWarn", "log4j.rootLogger=INFO, console\nlog4j.threshold=WARN\n", 0,
                   "threshold        WARN (log4j.threshold): log4cxx drops every record below "
                   "WARN"},
        DoctorCase{"NoConfigurationAtAll", "", 1,
                   "logging          on, but the root logger has "
                   "no appender"}),
    [](const ::testing::TestParamInfo<DoctorCase>& c) { return std::string(c.param.name); });

// What log4cxx would write to is left as it was: diagnosis hands log4cxx a
// copy of the configuration whose files lie in a private folder.
struct UntouchedCase {
  const char* name;
  // The appender's options after its class, with $(RZ_FOLDER) for the
  // folder; the file "app.log" there holds 20000 bytes before the run.
  const char* options;
  // The file row's state.
  const char* state;
};

void PrintTo(const UntouchedCase& c, std::ostream* out) {
  *out << c.name;
}

// Has no members: the test body makes its folders itself, since it needs two of them with
// different roles.
class DoctorLeavesFiles : public ::testing::TestWithParam<UntouchedCase> {};

// Every entry below the folder with its size and time.
std::string Snapshot(const std::filesystem::path& folder) {
  // Two snapshots are compared as whole text, so an entry added, removed, renamed, resized or
  // rewritten in between makes them differ.
  std::string all;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    all += entry.path().string();
    // A link that leads to itself makes the form without an error code throw. This one answers
    // false, and the link is then listed by its path alone.
    std::error_code linkLoop;
    if (entry.is_regular_file(linkLoop)) {
      // The size alone would miss a rewrite of equal length; the time of the last write shows it.
      all += " " + std::to_string(entry.file_size()) + " " +
             std::to_string(entry.last_write_time().time_since_epoch().count());
    }
    all += "\n";
  }
  return all;
}

TEST_P(DoctorLeavesFiles, AsTheyWere) {
  const UntouchedCase& c = GetParam();
  // The folder under observation, with the configuration and the logs. The child's temporary files
  // go to the second one, so that each can be checked for itself.
  rztest::TempDir folder;
  rztest::TempDir temporary;
  const std::filesystem::path logs = folder.Path() / "logs";
  std::filesystem::create_directory(logs);
  // Well above the limits of 1KB and 1024 in the rolling cases, so a real appender on this file
  // would have a reason to roll it, and Append=false would have something to empty.
  std::ofstream(logs / "app.log") << std::string(20000, 'x');
  const std::filesystem::path file = folder.Path() / "case.logcfg";
  std::ofstream(file) << "log4j.rootLogger=INFO, A\n"
                      << c.options << "log4j.appender.A.layout=org.apache.log4j.PatternLayout\n";
  // Taken after the configuration is written, because that file lies in the folder too and is
  // compared with the rest.
  const std::string before = Snapshot(folder.Path());
  // The temporary folder is named in the variables of both platforms: TMPDIR for Linux, TMP and
  // TEMP for Windows. Without them the child's private folder would land in the system's own,
  // where the check for leftovers could not see it.
  const rztest::ChildResult result = Lf(rztest::ChildProcess(RZ_TOOL)
                                            .Arg("doctor")
                                            .Env("QV_LOG_CONFIG", file.string())
                                            .Env("RZ_FOLDER", Named(logs))
                                            .Env("TMPDIR", temporary.Path().string())
                                            .Env("TMP", temporary.Path().string())
                                            .Env("TEMP", temporary.Path().string())
                                            .Run());
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_NE(result.out.find(c.state), std::string::npos) << result.out;
  // Covers folders as well as files: in AFolderThatDoesNotExistYet the report says that log4cxx
  // creates new/deeper, yet the run itself must not.
  EXPECT_EQ(Snapshot(folder.Path()), before);
  // The private folder went with the run.
  EXPECT_TRUE(std::filesystem::is_empty(temporary.Path()));
}

// The expected states hold only what is the same on every run. TimeBasedPattern looks for
// "/logs/app.2", the beginning of a name such as app.2031-05-07.log, which fits any year from 2000
// to 2999. DateInTheFolder skips the year altogether and checks the text on both sides of the file
// name's end.
INSTANTIATE_TEST_SUITE_P(
    Cases, DoctorLeavesFiles,
    ::testing::Values(
        UntouchedCase{"AppendFalseOnAFileWithContent",
                      "log4j.appender.A=org.apache.log4j.FileAppender\n"
                      "log4j.appender.A.File=$(RZ_FOLDER)/app.log\n"
                      "log4j.appender.A.Append=false\n",
                      "app.log\" (the file exists and can be written to; Append=false empties it"},
        UntouchedCase{"RollingAppenderAtItsSizeLimit",
                      "log4j.appender.A=org.apache.log4j.RollingFileAppender\n"
                      "log4j.appender.A.File=$(RZ_FOLDER)/app.log\n"
                      "log4j.appender.A.MaxFileSize=1KB\n"
                      "log4j.appender.A.MaxBackupIndex=3\n",
                      "app.log\" (the file exists and can be written to)"},
        UntouchedCase{"RollingPolicyWithPattern",
                      "log4j.appender.A=org.apache.log4j.rolling.RollingFileAppender\n"
                      "log4j.appender.A.rollingPolicy=org.apache.log4j.rolling."
                      "FixedWindowRollingPolicy\n"
                      "log4j.appender.A.rollingPolicy.FileNamePattern=$(RZ_FOLDER)/app.%i.log\n"
                      "log4j.appender.A.rollingPolicy.ActiveFileName=$(RZ_FOLDER)/app.log\n"
                      "log4j.appender.A.triggeringPolicy=org.apache.log4j.rolling."
                      "SizeBasedTriggeringPolicy\n"
                      "log4j.appender.A.triggeringPolicy.MaxFileSize=1024\n",
                      "appender       A (RollingFileAppender)"},
        // The current file is named after the pattern, in its real folder.
        UntouchedCase{"TimeBasedPattern",
                      "log4j.appender.A=org.apache.log4j.rolling.RollingFileAppender\n"
                      "log4j.appender.A.rollingPolicy=org.apache.log4j.rolling."
                      "TimeBasedRollingPolicy\n"
                      "log4j.appender.A.rollingPolicy.FileNamePattern="
                      "$(RZ_FOLDER)/app.%d{yyyy-MM-dd}.log\n",
                      "/logs/app.2"},
        // A folder a year: the copy keeps the conversion that log4cxx needs.
        UntouchedCase{"DateInTheFolder",
                      "log4j.appender.A=org.apache.log4j.rolling.RollingFileAppender\n"
                      "log4j.appender.A.rollingPolicy=org.apache.log4j.rolling."
                      "TimeBasedRollingPolicy\n"
                      "log4j.appender.A.rollingPolicy.FileNamePattern="
                      "$(RZ_FOLDER)/%d{yyyy}/app.log\n",
                      "/app.log\" (its folder \""},
        UntouchedCase{"AFolderThatDoesNotExistYet",
                      "log4j.appender.A=org.apache.log4j.FileAppender\n"
                      "log4j.appender.A.File=$(RZ_FOLDER)/new/deeper/app.log\n",
                      "/new/deeper\" does not exist yet; log4cxx creates it)"}),
    [](const ::testing::TestParamInfo<UntouchedCase>& c) { return std::string(c.param.name); });

// The variable names something that exists but is no file, so the report has to give the reason
// for the failed read and not call it missing.
TEST(DoctorFile, AFolderSaysWhy) {
  rztest::TempDir folder;
  const rztest::ChildResult result = Lf(rztest::ChildProcess(RZ_TOOL)
                                            .Arg("doctor")
                                            .Env("QV_LOG_CONFIG", folder.Path().string())
                                            .Run());
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.out.find("(cannot be read: Is a directory)"), std::string::npos) << result.out;
}

TEST(DoctorFile, AFileWithoutReadPermissionSaysWhy) {
  rztest::TempDir folder;
  const std::filesystem::path file = folder.Path() / "case.logcfg";
  // A sound configuration, so the missing permission is the only thing left that can fail the run.
  std::ofstream(file) << "log4j.rootLogger=INFO, console\n" << kConsole;
  std::filesystem::permissions(file, std::filesystem::perms::none);
  // Root reads a file whatever its mode bits say. Trying to open it finds that out directly,
  // without asking for the user's id.
  if (std::ifstream(file).is_open()) GTEST_SKIP() << "permissions do not bind this user";
  const rztest::ChildResult result =
      Lf(rztest::ChildProcess(RZ_TOOL).Arg("doctor").Env("QV_LOG_CONFIG", file.string()).Run());
  // A file that exists but can't be read is a failed diagnosis, like one with findings, and not a
  // wrong call, which exits 2.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.out.find("(cannot be read: Permission denied)"), std::string::npos)
      << result.out;
}

#ifndef _WIN32
// The library alone in a folder, found before rztool's own run path: no
// log4cxx at its fixed place. The configuration rows still hold.
TEST(DoctorWithoutLog4cxx, StillShowsAndReadsTheConfiguration) {
  rztest::TempDir folder;
  // The loader looks for the name recorded in the program, so the copy must bear the soname
  // whatever the built file is called.
  std::filesystem::copy_file(RZ_LIBRARY_FILE, folder.Path() / RZ_LIBRARY_SONAME);
  const std::filesystem::path file = folder.Path() / "sample.logcfg";
  std::ofstream(file) << "log4j.rootLogger = INFO, console\n" << kConsole;
  // LD_LIBRARY_PATH makes the child take the copy of the library, and the expected rows name this
  // folder as the library's own and as the place of the default file.
  const rztest::ChildResult result = Lf(rztest::ChildProcess(RZ_TOOL)
                                            .Arg("doctor")
                                            .Env("LD_LIBRARY_PATH", folder.Path().string())
                                            .Env("QV_LOG_CONFIG", file.string())
                                            .Run());
  EXPECT_EQ(result.exitCode, 1);
  // Each row is searched for from the start of the report, so their order doesn't matter. The bare
  // literals are wrapped in std::string because the elements of such a braced list must all have
  // one type.
  for (const std::string& row :
       {"library folder   " + folder.Path().string(),
        "QV_LOG_CONFIG    \"" + file.string() + "\" (file present)",
        "default file     " + (folder.Path() / "log4cxx/default.logcfg").string() + " (missing)",
        std::string("configuration    none (log4cxx not loaded)"),
        file.string() + ":1: key \"log4j.rootLogger \" has blanks around it",
        std::string("logging          off")}) {
    // Prints the row with the report, since the same line checks all of them.
    EXPECT_NE(result.out.find(row), std::string::npos) << row << "\n" << result.out;
  }
}

#endif

#ifndef _WIN32
// Log files that are no plain file, tested without opening them: what
// opening "app.log" in the case's folder would do.
struct LogPathCase {
  const char* name;
  // Makes app.log in the folder.
  void (*make)(const std::filesystem::path& folder);
  // 0 where opening the path would simply create a file, as for LinkToAFileNotMadeYet; 1 where it
  // would block or fail.
  int exitCode;
  // For the links, a piece of the resolved target, which shows that the report followed the link
  // and didn't stop at app.log.
  const char* expected;
};

void PrintTo(const LogPathCase& c, std::ostream* out) {
  *out << c.name;
}

// Carries no state; each test makes its own folder and lets the case put app.log into it.
class DoctorLogPath : public ::testing::TestWithParam<LogPathCase> {};

TEST_P(DoctorLogPath, SaysWhatOpeningItWouldDo) {
  const LogPathCase& c = GetParam();
  rztest::TempDir folder;
  // Comes before the snapshot, so the pipe or link counts as part of the state that the run must
  // leave alone.
  c.make(folder.Path());
  const std::filesystem::path file = folder.Path() / "case.logcfg";
  std::ofstream(file) << "log4j.rootLogger=INFO, F\n"
                         "log4j.appender.F=org.apache.log4j.FileAppender\n"
                         "log4j.appender.F.File=$(RZ_FOLDER)/app.log\n"
                         "log4j.appender.F.layout=org.apache.log4j.PatternLayout\n";
  // A pipe or a dangling link is no regular file and is listed by path alone. That is enough: a
  // target created through the link, such as real.log, would add a line.
  const std::string before = Snapshot(folder.Path());
  // Opening a pipe for writing blocks until someone reads from it, so a diagnosis that opened
  // app.log would not come back in the NamedPipe case.
  const rztest::ChildResult result = Lf(rztest::ChildProcess(RZ_TOOL)
                                            .Arg("doctor")
                                            .Env("QV_LOG_CONFIG", file.string())
                                            .Env("RZ_FOLDER", Named(folder.Path()))
                                            .Run());
  EXPECT_EQ(result.exitCode, c.exitCode) << result.out;
  EXPECT_NE(result.out.find(c.expected), std::string::npos) << result.out;
  EXPECT_EQ(Snapshot(folder.Path()), before);
}

// The two dangling links differ in one point. real.log would lie in the case's folder, which
// exists, so log4cxx can create it and the status is 0; gone/app.log needs a folder that nobody
// makes, so the status is 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, DoctorLogPath,
    ::testing::Values(
        // A program would wait in log4cxx's open for a reader.
        LogPathCase{"NamedPipe",
                    [](const std::filesystem::path& folder) {
                      // The owner may read and write the pipe, so its kind is the obstacle and not
                      // its permissions. A failing ASSERT leaves just this lambda.
                      ASSERT_EQ(::mkfifo((folder / "app.log").c_str(), 0600), 0);
                    },
                    1, ":3: appender \"F\" cannot write its file: it is a named pipe"},
        // log4cxx makes the folders of the path it was given, not the link's.
        LogPathCase{"LinkIntoAMissingFolder",
                    [](const std::filesystem::path& folder) {
                      // A relative target is resolved from the folder of the link, here to
                      // gone/app.log beside it. Making a link doesn't require that its target
                      // exists.
                      std::filesystem::create_symlink("gone/app.log", folder / "app.log");
                    },
                    1, "/gone/app.log\", whose folder"},
        LogPathCase{"LinkToAFileNotMadeYet",
                    [](const std::filesystem::path& folder) {
                      // Neither the link's target nor anything else is created here: the report
                      // must see that the name is free and its folder is present.
                      std::filesystem::create_symlink("real.log", folder / "app.log");
                    },
                    0, "/real.log\", which log4cxx creates)"},
        LogPathCase{"LinkToItself",
                    [](const std::filesystem::path& folder) {
                      // Following it leads back to the link without end, so opening it fails with
                      // an error instead of finding or creating a file.
                      std::filesystem::create_symlink("app.log", folder / "app.log");
                    },
                    1, "it is a link that never leads to a file"}),
    [](const ::testing::TestParamInfo<LogPathCase>& c) { return std::string(c.param.name); });

#endif

#ifndef _WIN32
// An appender that sends records sends none of the diagnosis's: a syslog
// appender aimed at a socket of the test's own.
TEST(DoctorFile, SendsNoRecordToASyslogServer) {
  // A datagram socket, because the syslog appender sends its records by UDP.
  const int server = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(server, 0);
  // Zeroed, so the port is 0 and bind picks a free one; a fixed port could be taken on the
  // machine.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Bound to loopback alone, which is the address that the configuration names as the syslog host.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Overwrites address with the one actually bound. Its port, in network byte order, is turned
  // round by ntohs for the configuration below.
  ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
  rztest::TempDir folder;
  // Written after the bind, because the port in it isn't known before.
  const std::filesystem::path file = folder.Path() / "case.logcfg";
  std::ofstream(file) << "log4j.rootLogger=INFO, S\n"
                         "log4j.appender.S=org.apache.log4j.net.SyslogAppender\n"
                         "log4j.appender.S.SyslogHost=127.0.0.1:"
                      << ntohs(address.sin_port)
                      << "\nlog4j.appender.S.layout=org.apache.log4j.PatternLayout\n";
  const rztest::ChildResult result =
      Lf(rztest::ChildProcess(RZ_TOOL).Arg("doctor").Env("QV_LOG_CONFIG", file.string()).Run());
  EXPECT_EQ(result.exitCode, 0) << result.out;
  // Shows that the appender was read and made. Without this check, silence on the socket could
  // just mean that there was no appender to send anything.
  EXPECT_NE(result.out.find("appender       S (SyslogAppender)"), std::string::npos) << result.out;
  // Loopback datagrams have arrived by the time the child has ended.
  char record[512];
  // Doesn't wait: with nothing queued recv returns -1 at once, while any datagram, even an empty
  // one, gives 0 or more and fails the check.
  EXPECT_LT(::recv(server, record, sizeof record, MSG_DONTWAIT), 0);
  ::close(server);
}

#endif

TEST(DoctorFile, AWrongCallExitsTwo) {
  // A status of its own for a call with a surplus argument, so a script can tell it from 1, a
  // diagnosis that found something.
  EXPECT_EQ(rztest::ChildProcess(RZ_TOOL).Arg("doctor").Arg("extra").Run().exitCode, 2);
}

TEST(DoctorFile, AFileAppenderShowsItsFileAsLog4cxxReceivesIt) {
  rztest::TempDir folder;
  const std::filesystem::path file = folder.Path() / "case.logcfg";
  // The path is given through $(RZ_FOLDER), so the report can only show the real folder if the
  // reference was expanded first.
  std::ofstream(file) << "log4j.rootLogger=INFO, file\n"
                         "log4j.appender.file=org.apache.log4j.FileAppender\n"
                         "log4j.appender.file.File=$(RZ_FOLDER)/out.log\n"
                         "log4j.appender.file.layout=org.apache.log4j.PatternLayout\n";
  const rztest::ChildResult result = Lf(rztest::ChildProcess(RZ_TOOL)
                                            .Arg("doctor")
                                            .Env("QV_LOG_CONFIG", file.string())
                                            .Env("RZ_FOLDER", Named(folder.Path()))
                                            .Run());
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_NE(result.out.find("appender       file (FileAppender)"), std::string::npos);
  // The quotes on both sides make this the whole path, not a part of a longer one.
  EXPECT_NE(result.out.find("\"" + Named(folder.Path() / "out.log") +
                            "\" (the file does not exist yet; log4cxx creates it)"),
            std::string::npos)
      << result.out;
  // The report announces that log4cxx creates the file, but the diagnosis itself must not have
  // done so.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out.log"));
}

#ifndef _WIN32
// Run as root, the child takes the ids of nobody, for whom permissions bind.
TEST(DoctorFile, AFolderThatCannotBeWrittenFailsTheVerdict) {
  constexpr const char kSetpriv[] = "/usr/bin/setpriv";
  // Root may write to a folder whatever its mode says, so as root the tool has to run under other
  // ids for the test to mean anything.
  const bool root = ::geteuid() == 0;
  if (root && !std::filesystem::exists(kSetpriv)) GTEST_SKIP() << "no setpriv to leave root";
  rztest::TempDir folder;
  const std::filesystem::path locked = folder.Path() / "locked";
  std::filesystem::create_directory(locked);
  // Mode 0755: the child may run as another user, who must pass through this folder to reach both
  // the configuration and the locked one.
  std::filesystem::permissions(
      folder.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                         std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                         std::filesystem::perms::others_exec);
  // Mode 0505: no write bit for the owner, which matters when the test runs as a normal user, nor
  // for others, which matters when the child runs as nobody.
  std::filesystem::permissions(
      locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                  std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  const std::filesystem::path file = folder.Path() / "case.logcfg";
  std::ofstream(file) << "log4j.rootLogger=INFO, F\n"
                         "log4j.appender.F=org.apache.log4j.FileAppender\n"
                         "log4j.appender.F.File=$(RZ_FOLDER)/app.log\n"
                         "log4j.appender.F.layout=org.apache.log4j.PatternLayout\n";
  // The program started is setpriv or the tool itself. In the first case the tool's path becomes
  // an argument, and what follows it is passed on to the tool.
  rztest::ChildProcess child(root ? kSetpriv : RZ_TOOL);
  // The group ids go as well as the user id; with root's supplementary groups kept, the child
  // could still have rights that the mode bits don't show.
  if (root) child.Arg("--reuid=65534").Arg("--regid=65534").Arg("--clear-groups").Arg(RZ_TOOL);
  // The two ways of starting meet here: "doctor" follows the tool's path, be that the program or
  // the last argument of setpriv.
  const rztest::ChildResult result = Lf(child.Arg("doctor")
                                            .Env("QV_LOG_CONFIG", file.string())
                                            .Env("RZ_FOLDER", Named(locked))
                                            .Run());
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  // The folder is named and not the file: app.log doesn't exist yet, so what counts is whether it
  // could be created there.
  EXPECT_NE(result.out.find(":3: appender \"F\" cannot write its file: folder \"" + Named(locked) +
                            "\" cannot be written to"),
            std::string::npos)
      << result.out;
  // The configuration itself is sound, so logging counts as on; the rest of the line gives the
  // reason why the verdict still fails.
  EXPECT_NE(result.out.find("logging          on, but appender \"F\" writes nothing"),
            std::string::npos)
      << result.out;
  // Gives the owner the write bit back, so that the temporary folder can be cleared. The checks
  // above are EXPECTs, so a failure among them doesn't skip this line.
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

#endif

// A record that rztool log does not write, and why it says so.
struct RefusedCase {
  const char* name;
  // Stands ahead of the console lines here, unlike in the doctor cases; the messages expected
  // below hold no line numbers.
  const char* configuration;
  // The level word handed to rztool log, which the expected message repeats.
  const char* level;
  // Looked for on standard error: a refused record is reported there.
  const char* expected;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
  *out << c.name;
}

// Needs no shared setup: each test writes one file and starts one child.
class RztoolLogRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RztoolLogRefuses, NamingWhatStandsInTheWay) {
  const RefusedCase& c = GetParam();
  rztest::TempDir folder;
  const std::filesystem::path file = folder.Path() / "case.logcfg";
  std::ofstream(file) << c.configuration << kConsole;
  // The arguments are the category, the level and the message, in that order. The category is the
  // same in each case and appears in the first expected message.
  const rztest::ChildResult result = Lf(rztest::ChildProcess(RZ_TOOL)
                                            .Arg("log")
                                            .Arg("camera")
                                            .Arg(c.level)
                                            .Arg("hello")
                                            .Env("QV_LOG_CONFIG", file.string())
                                            .Run());
  // A record that isn't written counts as a failure, so a script that logs through the tool can
  // notice it.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find(c.expected), std::string::npos) << result.err;
}

// In the first case camera has no level of its own and takes the root logger's: INFO ranks below
// WARN and is refused. In the second ERROR ranks above INFO, so the logger would pass it, and only
// the threshold OFF is left to name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RztoolLogRefuses,
    ::testing::Values(RefusedCase{"BelowTheLevelSet", "log4j.rootLogger=WARN, console\n", "INFO",
                                  "INFO is below the level set for camera, WARN"},
                      // The logger's level lets ERROR through; the
                      // repository's threshold does not.
                      RefusedCase{"BelowTheThreshold",
                                  "log4j.rootLogger=INFO, console\nlog4j.threshold=OFF\n", "ERROR",
                                  "ERROR is below log4j.threshold"}),
    [](const ::testing::TestParamInfo<RefusedCase>& c) { return std::string(c.param.name); });

// rztool never calls setlocale, and the child runs without LANG or LC_*:
// the C locale throughout. Writes `configuration` into `folder` and logs
// kWorld at INFO on "camera", with RZ_FOLDER naming the folder.
constexpr const char kWorld[] = "w\xC3\xB6rld \xE4\xB8\x96\xE7\x95\x8C";

// Returns the child's result unchecked, so each caller decides what must hold. The file is always
// case.logcfg in the given folder, which therefore can't be used for a log of that name.
rztest::ChildResult LogInTheCLocale(const rztest::TempDir& folder, const std::string& configuration,
                                    const std::string& category = "camera",
                                    const std::string& message = kWorld) {
  const std::filesystem::path file = folder.Path() / "case.logcfg";
  std::ofstream(file) << configuration;
  // LC_ALL overrides LC_CTYPE, which overrides LANG, so all three have to go: any one left in the
  // test's environment could bring in a UTF-8 locale and hide a wrong conversion.
  return Lf(rztest::ChildProcess(RZ_TOOL)
                .Arg("log")
                .Arg(category)
                .Arg("INFO")
                .Arg(message)
                .Env("QV_LOG_CONFIG", file.string())
                .Env("RZ_FOLDER", Named(folder.Path()))
                .Unset("LANG")
                .Unset("LC_ALL")
                .Unset("LC_CTYPE")
                .Run());
}

// A file appender on `name` in RZ_FOLDER, with `pattern`.
std::string FileConfiguration(const std::string& name, const std::string& pattern) {
  // Both parts go in as they are, without escaping. The line end is added right after the pattern,
  // so a pattern that ends in a backslash has it as the last character of its line.
  return "log4j.rootLogger=INFO, file\n"
         "log4j.appender.file=org.apache.log4j.FileAppender\n"
         "log4j.appender.file.File=$(RZ_FOLDER)/" +
         name +
         "\n"
         "log4j.appender.file.layout=org.apache.log4j.PatternLayout\n"
         "log4j.appender.file.layout.ConversionPattern=" +
         pattern + "\n";
}

// The record is the file's last line, after the start's own records.
void ExpectLastLine(const std::filesystem::path& file, const std::string& line) {
  // Binary, so the bytes are compared as written, with no conversion of line ends on any platform.
  std::ifstream log(file, std::ios::binary);
  ASSERT_TRUE(log.is_open()) << "no file " << file.string();
  std::ostringstream read;
  read << log.rdbuf();
  std::string written = read.str();
  // Drops the CR of Windows line ends, so that the expected line needs only an LF.
  written.erase(std::remove(written.begin(), written.end(), '\r'), written.end());
  // The leading LF demands a whole line: with "key=hello" expected, a line "xkey=hello" doesn't
  // match. It also means that something must come before the record, which the start's own records
  // provide.
  const std::string last = "\n" + line + "\n";
  // Keeps the subtraction below from wrapping round: for a text shorter than the expected end,
  // substr would be given a huge position and throw.
  ASSERT_GE(written.size(), last.size()) << written;
  EXPECT_EQ(written.substr(written.size() - last.size()), last) << written;
}

TEST(LocaleFreeText, ReachesAFileOfANonAsciiNameAsUtf8) {
  rztest::TempDir folder;
  // The same words in the file's name as in the message, as UTF-8 bytes, so one run checks both
  // the opening of the file and its content.
  const std::string logName = "w\xC3\xB6rld-\xE4\xB8\x96\xE7\x95\x8C.log";
  const rztest::ChildResult result = LogInTheCLocale(folder, FileConfiguration(logName, "%m%n"));
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // u8path reads the bytes as UTF-8 on every platform; a path made from the plain string would
  // take them in the system's own encoding on Windows.
  ExpectLastLine(folder.Path() / std::filesystem::u8path(logName), kWorld);
}

// One record written through a pattern to a file, in a fresh process in
// the C locale: the category as given, and every '=' and ':' of a pattern.
struct RecordCase {
  const char* name;
  // Passed on the command line and expected back through %c, byte for byte.
  const char* category;
  // Has to end in %n, because ExpectLastLine looks for a line end after the record.
  const char* pattern;
  // The file's last line.
  const char* line;
};

void PrintTo(const RecordCase& c, std::ostream* out) {
  *out << c.name;
}

// Each test has a folder of its own, so out.log holds the records of one process alone.
class RecordInAFile : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordInAFile, ReadsAsThePatternSays) {
  const RecordCase& c = GetParam();
  rztest::TempDir folder;
  const rztest::ChildResult result =
      LogInTheCLocale(folder, FileConfiguration("out.log", c.pattern), c.category, "hello");
  // Stops here on failure: without a written record the file's content would say nothing more, and
  // err tells the cause.
  ASSERT_EQ(result.exitCode, 0) << result.err;
  ExpectLastLine(folder.Path() / "out.log", c.line);
}

// For BlanksAndEquals, %p gives INFO, %c gives camera and %m gives hello, so "%p %c = %m%n"
// becomes "INFO camera = hello". Only the first '=' of a configuration line separates key and
// value; the later ones belong to the pattern. CategoryOutsideTheBmp has a character of four UTF-8
// bytes, which takes two units in UTF-16 and must come back whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordInAFile,
    ::testing::Values(
        RecordCase{"EqualsInAPattern", "camera", "key=%m%n", "key=hello"},
        RecordCase{"BlanksAndEquals", "camera", "%p %c = %m%n", "INFO camera = hello"},
        RecordCase{"ColonsAndEquals", "camera", "%c: a=b:c %m%n", "camera: a=b:c hello"},
        RecordCase{"CategoryOutsideAscii", "Cam\xC3\xA9ra", "%c|%m%n", "Cam\xC3\xA9ra|hello"},
        RecordCase{"CategoryOutsideTheBmp", "\xF0\x9F\x93\xB7.lens", "%c|%m%n",
                   "\xF0\x9F\x93\xB7.lens|hello"}),
    [](const ::testing::TestParamInfo<RecordCase>& c) { return std::string(c.param.name); });

// log4cxx's pattern reader takes a backslash with the character after it
// and would read past the end of this pattern: the record keeps it as
// written.
TEST(FinalBackslash, StaysInTheRecord) {
  rztest::TempDir folder;
  // As a C++ literal the pattern is %m, a bar and one backslash. It has no %n, so the records
  // follow each other on one line and ExpectLastLine can't be used.
  const rztest::ChildResult result =
      LogInTheCLocale(folder, FileConfiguration("out.log", "%m|\\"), "camera", "hello");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  std::ifstream log(folder.Path() / "out.log", std::ios::binary);
  std::ostringstream read;
  read << log.rdbuf();
  const std::string written = read.str();
  // The end of the record before, "|\", then this one, "hello|\". Looking for both shows that the
  // backslash was kept in each of them and that nothing came between.
  const std::string last = "|\\hello|\\";
  // As in ExpectLastLine, a text that is too short must stop the test before the subtraction
  // below.
  ASSERT_GE(written.size(), last.size()) << written;
  EXPECT_EQ(written.substr(written.size() - last.size()), last) << written;
}

TEST(LocaleFreeText, ReachesTheConsoleAsUtf8) {
  rztest::TempDir folder;
  // The first literal is made a std::string because two character arrays can't be joined with +.
  // The pattern comes after kConsole, which defines the layout that it belongs to.
  const rztest::ChildResult result =
      LogInTheCLocale(folder, std::string("log4j.rootLogger=INFO, console\n") + kConsole +
                                  "log4j.appender.console.layout.ConversionPattern=[%m]%n\n");
  // The brackets mark both ends of the message, so a lost, replaced or added byte at either end
  // fails the search. The record may stand anywhere in the output, among the start's own.
  EXPECT_NE(result.out.find("[" + std::string(kWorld) + "]\n"), std::string::npos) << result.out;
}

}  // namespace
