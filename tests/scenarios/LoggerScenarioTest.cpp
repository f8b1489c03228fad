// The logger's process-wide behaviour, each case in a fresh process started
// from a folder laid out as the library's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ScenarioFolder.h"

namespace {

using rztest::CountOf;
using rztest::LinesOf;
using rztest::RollingFileAppenderEnvironment;
using rztest::ScenarioFolder;

// A configuration that writes every record at INFO and above, as
// "category|level|message", to `file`.
std::string FileConfiguration(const std::string& file, const std::string& appender = "F") {
  // Each key of the appender starts with this prefix, so the text holds five keys: the root
  // logger, the appender's class, File, layout and ConversionPattern. Tests that compare the
  // reported property count rely on that five.
  const std::string prefix = "log4j.appender." + appender;
  // `file` goes in as it stands, so a caller can pass a "$(NAME)" reference or UTF-8 bytes. The
  // root level INFO is what lets both the system line and the scenarios' INFO records through.
  return "log4j.rootLogger=INFO, " + appender + "\n" + prefix + "=org.apache.log4j.FileAppender\n" +
         prefix + ".File=" + file + "\n" + prefix + ".layout=org.apache.log4j.PatternLayout\n" +
         prefix + ".layout.ConversionPattern=%c|%p|%m%n\n";
}

// How a system line begins under the "%c|%p|%m%n" pattern of FileConfiguration; changing that
// pattern means changing this text and the "Scenario|INFO|..." searches with it.
constexpr const char* kSystemLinePrefix = "SystemInfo|INFO|";

// GoogleTest makes a new fixture object for each test, so each one gets its own folder and no log
// file or configuration carries over from another test.
class LoggerScenario : public ::testing::Test {
 protected:
  // Writes a configuration file into the folder; returns its path.
  std::string Configure(const std::string& content, const std::string& name = "test.logcfg") {
    // The returned path depends on `name` alone, so a test that needs two configurations side by
    // side gives the second a name of its own.
    folder.WriteFile(name, content);
    return folder.At(name);
  }

  // Tests that need log4cxx absent or broken use plain TEST with a local folder instead, because
  // this member is built with the default layout.
  ScenarioFolder folder;
};

TEST_F(LoggerScenario, FirstLoggerStartsLoggingAndWritesRecords) {
  const std::string config = Configure(FileConfiguration(folder.At("out.log")));
  // "log 2" writes INFO records numbered from 0, here "record 0" and "record 1", and then one
  // ERROR record, "last record".
  const rztest::ChildResult run = folder.Run({"log", "2"}, {{"QV_LOG_CONFIG", config}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("scenario: count=1 enabled=1"), std::string::npos) << run.err;
  const std::string log = folder.ReadFile("out.log");
  // One search text for all three lines checks their order too, and that nothing was written
  // between them.
  EXPECT_NE(
      log.find("Scenario|INFO|record 0\nScenario|INFO|record 1\nScenario|ERROR|last record\n"),
      std::string::npos)
      << log;
}

TEST_F(LoggerScenario, SystemLineIsWrittenOncePerStart) {
  const std::string config = Configure(FileConfiguration(folder.At("out.log")));
  const rztest::ChildResult run = folder.Run({"log", "3"}, {{"QV_LOG_CONFIG", config}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The queries behind the system line write their own records on
  // "ReZididAzi" before it; the rest is the system line and the scenario's.
  std::vector<std::string> lines;
  for (const std::string& line : LinesOf(folder.ReadFile("out.log"))) {
    // rfind with position 0 can match only at the start of the line, so it serves as a "starts
    // with" test here and further down.
    if (line.rfind("ReZididAzi|", 0) != 0) lines.push_back(line);
  }
  // Five lines: the system line, "record 0" to "record 2", and "last record". A second system line
  // would make it six.
  ASSERT_EQ(lines.size(), 5u);
  const std::string& line = lines.front();
  EXPECT_EQ(line.rfind(kSystemLinePrefix, 0), 0u) << line;
  // version, a blank, the WOW64 mark or nothing, a blank, the policy, ...
  const std::string middle = " driver install. Page size ";
  // The fixed words in the middle split the line in two: `head` is checked from its end, since the
  // version at its start varies, and `tail` from its start.
  const size_t at = line.find(middle);
  ASSERT_NE(at, std::string::npos) << line;
  const std::string head = line.substr(0, at);
  // The length is compared first because head.size() - end.size() would wrap around for a shorter
  // head, and compare would then throw std::out_of_range.
  const auto endsWith = [&head](const std::string& end) {
    return head.size() >= end.size() &&
           head.compare(head.size() - end.size(), end.size(), end) == 0;
  };
  // Without the WOW64 mark, the blank before it and the two after it meet, which gives three
  // blanks in a row. The spacing is part of what is checked.
  EXPECT_TRUE(endsWith("   allows") || endsWith("   does not allow") ||
              endsWith(" (WOW64)  allows") || endsWith(" (WOW64)  does not allow"))
      << line;
  const std::string tail = line.substr(at + middle.size());
  // The page size is asked of the system here, as the child runs on the same machine. With
  // 4096-byte pages the tail must begin with "4096 with ".
  const std::string pageSize = std::to_string(sysconf(_SC_PAGESIZE)) + " with ";
  EXPECT_EQ(tail.rfind(pageSize, 0), 0u) << line;
  const std::string processors = tail.substr(pageSize.size());
  // The digits must run right up to the first blank: for "8 processors " both searches give 1,
  // while "8x processors " would give 1 and 2.
  EXPECT_EQ(processors.find_first_not_of("0123456789"), processors.find(' ')) << line;
  // The comparison runs to the end of the line, so the blank after "processors" is required and no
  // text may follow it.
  EXPECT_EQ(processors.substr(processors.find(' ')), " processors ") << line;
}

TEST_F(LoggerScenario, UnloadImportsThenSecondStartWritesTheSystemLineAgain) {
  const std::string config = Configure(FileConfiguration(folder.At("out.log")));
  const rztest::ChildResult run = folder.Run({"restart"}, {{"QV_LOG_CONFIG", config}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Reported between the two starts: logging must be off and log4cxx released, or the second start
  // would not be a real one.
  EXPECT_NE(run.err.find("scenario: between on=0 loaded=0"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("scenario: count=1 enabled=1"), std::string::npos) << run.err;
  const std::string log = folder.ReadFile("out.log");
  EXPECT_EQ(CountOf(log, kSystemLinePrefix), 2u) << log;
  EXPECT_NE(log.find("Scenario|INFO|first start"), std::string::npos) << log;
  EXPECT_NE(log.find("Scenario|INFO|second start"), std::string::npos) << log;
  // find takes the first record and rfind the last system line, so this places the second system
  // line after the first start's record, not merely somewhere in the file.
  EXPECT_LT(log.find("first start"), log.rfind(kSystemLinePrefix));
}

// The diagnosis wrote into copies of the file; the program's own start
// then writes the file itself, once.
TEST_F(LoggerScenario, DiagnosisFirstLeavesTheProgramLoggingAsConfigured) {
  // Text already in the log file shows whether anything truncates or replaces it: it must still be
  // the first line after the diagnosis and the program's own start.
  folder.WriteFile("out.log", "kept\n");
  const std::string config = Configure(FileConfiguration(folder.At("out.log")));
  const rztest::ChildResult run = folder.Run({"diagnose-then-log"}, {{"QV_LOG_CONFIG", config}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("scenario: diagnosed healthy=1"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("scenario: appenders=1"), std::string::npos) << run.err;
  const std::string log = folder.ReadFile("out.log");
  EXPECT_EQ(log.rfind("kept\n", 0), 0u) << log;
  // A diagnosis that logged to the configured file itself would leave a second system line here.
  EXPECT_EQ(CountOf(log, kSystemLinePrefix), 1u) << log;
  EXPECT_NE(log.find("Scenario|INFO|after diagnosis"), std::string::npos) << log;
}

TEST_F(LoggerScenario, UnloadImportsWhileABoundLoggerExistsDoesNothing) {
  const std::string config = Configure(FileConfiguration(folder.At("out.log")));
  const rztest::ChildResult run = folder.Run({"unload-held"}, {{"QV_LOG_CONFIG", config}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The count is 2 because another logger is made while the first still exists. It is bound as
  // well, so the call between them did not release log4cxx.
  EXPECT_NE(run.err.find("scenario: count=2 enabled=1"), std::string::npos) << run.err;
  const std::string log = folder.ReadFile("out.log");
  // A real unload would have made the next logger start logging again and write a second system
  // line.
  EXPECT_EQ(CountOf(log, kSystemLinePrefix), 1u) << log;
  EXPECT_NE(log.find("Scenario|INFO|still loaded"), std::string::npos) << log;
}

// Runs "log 2" in `folder` with a file configuration that would log to
// out.log; each caller has broken the log4cxx place, so logging stays off.
rztest::ChildResult RunWithLoggingOff(ScenarioFolder& folder) {
  // The configuration itself is a valid one, so a count of 0 can come only from what the caller
  // did to log4cxx or to its binding.
  folder.WriteFile("test.logcfg", FileConfiguration(folder.At("out.log")));
  const rztest::ChildResult run =
      folder.Run({"log", "2"}, {{"QV_LOG_CONFIG", folder.At("test.logcfg")}});
  // EXPECT and not ASSERT: GoogleTest's ASSERT macros return without a value on failure, which
  // does not compile in a function that returns a result.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("scenario: count=0 enabled=0"), std::string::npos) << run.err;
  return run;
}

TEST(LoggerScenarioLog4cxx, AbsentLeavesEveryLoggerInertAndStandardOutputEmpty) {
  ScenarioFolder folder(ScenarioFolder::Log4cxx::Absent);
  EXPECT_EQ(RunWithLoggingOff(folder).out, "");
  // A FileAppender creates its file when it is configured, so the file's absence shows that the
  // configuration was not applied at all.
  EXPECT_FALSE(std::filesystem::exists(folder.At("out.log")));
}

TEST(LoggerScenarioLog4cxx, NotALibraryAtTheFixedPlaceSaysSoAndLeavesLoggingOff) {
  ScenarioFolder folder(ScenarioFolder::Log4cxx::NotALibrary);
  // The whole of standard output is compared, so the text must appear exactly once and without a
  // line end, although the scenario goes on to log after the failure.
  EXPECT_EQ(RunWithLoggingOff(folder).out, "LoadLibrary failure on log4cxx.dll");
}

TEST(LoggerScenarioLog4cxx, MissingBindingModuleIsABindingFailure) {
  ScenarioFolder folder;
  // RZ_BINDING_FILE may hold a path with folders; only its last component is used, to find the
  // copy that lies in the scenario's folder.
  std::filesystem::remove(folder.Path() / std::filesystem::path(RZ_BINDING_FILE).filename());
  EXPECT_EQ(RunWithLoggingOff(folder).out, "__HrLoadAllImportsForDll on log4cxx.dll failure");
}

// A loadable library at the fixed place that is not log4cxx: the binding
// would find log4cxx on the loader's path, which must not be used.
TEST(LoggerScenarioLog4cxx, Log4cxxFromTheSearchPathIsNotUsed) {
  ScenarioFolder folder(ScenarioFolder::Log4cxx::Absent);
  // The folders must exist before the link is made, as create_symlink does not create them and
  // would throw.
  std::filesystem::create_directories(folder.At("log4cxx/x64/Release"));
  // The link gives the folder's RZ_LIBRARY_SONAME file the name of log4cxx. Loading it by that
  // path works, so the failure shows up one step later, at the binding, with that step's own
  // message.
  std::filesystem::create_symlink(folder.At(RZ_LIBRARY_SONAME),
                                  folder.At("log4cxx/x64/Release/liblog4cxx.so"));
  EXPECT_EQ(RunWithLoggingOff(folder).out, "__HrLoadAllImportsForDll on log4cxx.dll failure");
}

TEST_F(LoggerScenario, InstallerLogRollsOverAt125KBWithFourBackups) {
  // Four backups of at least 120 KB make 491520 bytes, so 4000 records must average about 123
  // bytes each. Fewer or shorter records could leave a backup unwritten and fail the loop below.
  const rztest::ChildResult run =
      folder.Run({"installer", "4000"}, RollingFileAppenderEnvironment());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("scenario: count=1 enabled=1"), std::string::npos) << run.err;
  const std::filesystem::path logs = folder.Path() / "home/.config/Vexlo";
  ASSERT_TRUE(std::filesystem::exists(logs / "KmInstallerLib.log"));
  for (int backup = 1; backup <= 4; ++backup) {
    const std::filesystem::path file = logs / ("KmInstallerLib.log." + std::to_string(backup));
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    // The size limit is 125 KB, or 128000 bytes. The bounds of 122880 and 133120 leave room on
    // both sides, because a rollover falls between whole records and not on an exact byte.
    EXPECT_GE(std::filesystem::file_size(file), 120u * 1024u) << file;
    EXPECT_LE(std::filesystem::file_size(file), 130u * 1024u) << file;
  }
  // Backups are numbered from 1, the newest, upwards; a fifth would mean that the oldest is kept
  // instead of dropped.
  EXPECT_FALSE(std::filesystem::exists(logs / "KmInstallerLib.log.5"));
  const std::string current = folder.ReadFile("home/.config/Vexlo/KmInstallerLib.log");
  EXPECT_NE(current.find(" INFO "), std::string::npos);
  // Records are numbered from 0 with six digits, so 003999 is the last of the 4000. It has to be
  // in the file without a number, which holds the newest records.
  EXPECT_NE(current.find(" Installer - 003999 "), std::string::npos);
}

// Without an application-data folder nothing is configured; the debugger
// output says so, and logging itself is on (records reach the sinks).
TEST_F(LoggerScenario, InstallerLogWithoutAnApplicationDataFolderConfiguresNothing) {
  // A path that leads through a plain file can be neither opened nor created as a folder, so the
  // child cannot make its application-data folder under it.
  folder.WriteFile("plain-file", "not a folder");
  const rztest::ChildResult run =
      folder.Run({"installer", "1"}, {{"XDG_CONFIG_HOME", folder.At("plain-file/config")}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("Could not determine the application data folder; the installer log "
                         "is not configured.\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("scenario: count=1"), std::string::npos) << run.err;
}

TEST_F(LoggerScenario, InstallerLoggerAfterAFailedStartConfiguresAndStaysInert) {
  const rztest::ChildResult run =
      folder.Run({"installer-after-failure"}, RollingFileAppenderEnvironment());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The scenario reports its state twice, and both times the logger must be inert: the later
  // installer configuration does not bring a failed start back to life.
  EXPECT_EQ(CountOf(run.err, "scenario: count=0 enabled=0"), 2u) << run.err;
  EXPECT_NE(run.err.find("scenario: source=installer"), std::string::npos) << run.err;
  const std::string log = "home/.config/Vexlo/KmInstallerLib.log";
  // The file exists because configuring the appender opens it; the next check shows that the inert
  // logger's record did not get into it.
  EXPECT_TRUE(std::filesystem::exists(folder.At(log)));
  EXPECT_EQ(folder.ReadFile(log).find("never written"), std::string::npos);
}

TEST_F(LoggerScenario, QvLogConfigFileIsUsedAndTheDefaultFileIsNotRead) {
  // Both files are valid and differ only in the log they name, so the log that gets the system
  // line tells which configuration was used.
  Configure(FileConfiguration(folder.At("default.log")), "log4cxx/default.logcfg");
  const std::string config = Configure(FileConfiguration(folder.At("qv.log")));
  const rztest::ChildResult run = folder.Run({"status"}, {{"QV_LOG_CONFIG", config}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("scenario: source=QV_LOG_CONFIG"), std::string::npos) << run.err;
  EXPECT_EQ(CountOf(folder.ReadFile("qv.log"), kSystemLinePrefix), 1u);
  EXPECT_FALSE(std::filesystem::exists(folder.At("default.log")));
}

TEST_F(LoggerScenario, QvLogConfigNamingAMissingFileFallsBackToTheDefaultFile) {
  Configure(FileConfiguration(folder.At("default.log")), "log4cxx/default.logcfg");
  // Nothing creates this path, and the default file written above is in place, so logging must
  // come on from there instead of staying off.
  const rztest::ChildResult run =
      folder.Run({"status"}, {{"QV_LOG_CONFIG", folder.At("missing.logcfg")}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("scenario: count=1 enabled=1"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("scenario: source=default file"), std::string::npos) << run.err;
  EXPECT_EQ(CountOf(folder.ReadFile("default.log"), kSystemLinePrefix), 1u);
}

TEST_F(LoggerScenario, QvLogConfigNamingAFolderFallsBackToTheDefaultFile) {
  Configure(FileConfiguration(folder.At("default.log")), "log4cxx/default.logcfg");
  // The path exists but is a folder, so testing for existence alone would not be enough to bring
  // about the fallback.
  const rztest::ChildResult run = folder.Run({"status"}, {{"QV_LOG_CONFIG", folder.At("home")}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("scenario: source=default file"), std::string::npos) << run.err;
}

// The status holds the threshold that log4cxx's repository holds: one that
// a later configuration without log4j.threshold leaves in force.
TEST_F(LoggerScenario, StatusShowsTheRepositoryThreshold) {
  // Only the first configuration sets a threshold. The second is the same text without that key,
  // so whatever WARN remains after it was left behind by the first.
  const std::string first =
      Configure(FileConfiguration(folder.At("out.log")) + "log4j.threshold=WARN\n");
  const std::string second = Configure(FileConfiguration(folder.At("out.log")), "second.logcfg");
  const rztest::ChildResult run = folder.Run({"reconfigure", second}, {{"QV_LOG_CONFIG", first}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("scenario: threshold=WARN\n"), std::string::npos) << run.err;
  // info=0 although the second file's root level is INFO: the repository's threshold applies on
  // top of the logger's level, so WARN still shuts out INFO records.
  EXPECT_NE(run.err.find("scenario: then threshold=WARN info=0\n"), std::string::npos) << run.err;
  // The control run: the second file alone, in a new process, gives ALL, which proves that the
  // WARN above did not come from that file.
  const rztest::ChildResult plain = folder.Run({"status"}, {{"QV_LOG_CONFIG", second}});
  EXPECT_NE(plain.err.find("scenario: threshold=ALL\n"), std::string::npos) << plain.err;
}

TEST_F(LoggerScenario, NoConfigurationFileLeavesLoggingOff) {
  // Neither QV_LOG_CONFIG nor a default file is given, so there is nothing to read. Unlike a
  // log4cxx that cannot be loaded, this leaves standard output empty.
  const rztest::ChildResult run = folder.Run({"status"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("scenario: count=0 enabled=0"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("scenario: source=none"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("scenario: on=0"), std::string::npos) << run.err;
}

TEST_F(LoggerScenario, CountStaysExactWhenBoundAndInertLoggersMeet) {
  const std::string config = Configure(FileConfiguration(folder.At("out.log")));
  const rztest::ChildResult run =
      folder.Run({"copies"}, {{"QV_LOG_CONFIG", config}, {"RZ_SCENARIO_EARLY", "1"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("scenario: early enabled=0 made enabled=1"), std::string::npos) << run.err;
  // Each number is the count after the step it names. Only bound loggers count: assigning a bound
  // logger to an inert one raises it from 1 to 2, the reverse takes it back to 1, self-assignment
  // leaves 1, and bound to bound leaves 2. It must be 0 at the end; a missed or doubled step would
  // release log4cxx too early or not at all.
  EXPECT_NE(run.err.find("scenario: start=0 bound=1 copy-of-inert=1 inert=bound=2 "
                         "bound=inert=1 self=1 copy-of-bound=2 bound=bound=2 made=bound=3 "
                         "end=0 early-gone=0"),
            std::string::npos)
      << run.err;
}

TEST_F(LoggerScenario, FailureReportedBeforeTheLibraryExistsIsHarmless) {
  const rztest::ChildResult run = folder.Run({"early"}, {{"RZ_SCENARIO_EARLY_RESULT", "1"}});
  // A signal of 0 means that the process ended by itself. This is an EXPECT so that a crash still
  // goes on to the exit code check, which then stops the test.
  EXPECT_EQ(run.signal, 0) << run.err;
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("scenario: early result=30"), std::string::npos) << run.err;
}

TEST_F(LoggerScenario, InstallerLoggerAtExitAfterAFailedStartIsHarmless) {
  // No configuration can be found, so the start fails, while XDG_CONFIG_HOME still gives the
  // installer logger made at exit a place to configure.
  const rztest::ChildResult run = folder.Run(
      {"exit-after-failed-start"},
      {{"XDG_CONFIG_HOME", folder.At("config")}, {"QV_LOG_CONFIG", folder.At("missing.logcfg")}});
  EXPECT_EQ(run.signal, 0) << run.err;
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("scenario: count=0 enabled=0"), std::string::npos) << run.err;
  // The line comes after the work done at exit, so finding it shows that the process got through
  // that step and did not merely return from main.
  EXPECT_NE(run.err.find("scenario: installer at exit done"), std::string::npos) << run.err;
}

TEST_F(LoggerScenario, LoggerUsedAfterTheExitCleanUpIsInertAndHarmless) {
  const std::string config = Configure(FileConfiguration(folder.At("out.log")));
  // The third argument of Run picks another program than the usual scenario; the probe library is
  // handed to it by its path in the folder.
  const rztest::ChildResult run = folder.Run({folder.At("logger_exit_probe.so")},
                                             {{"QV_LOG_CONFIG", config}}, "logger_exit_scenario");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.signal, 0) << run.err;
  // The early probe must be bound, and its record is counted in the file below; otherwise a start
  // that failed would also explain why the late probe is inert.
  EXPECT_NE(run.err.find("scenario: early probe bound=1"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("scenario: late probe inert"), std::string::npos) << run.err;
  EXPECT_EQ(CountOf(folder.ReadFile("out.log"), "Probe|ERROR|probe 1"), 1u);
}

// log4cxx's own objects are destroyed by the exit clean-up before those of a
// program that were made before its first logger; logging from such a
// destructor is dropped instead of reaching a log4cxx that is gone.
TEST_F(LoggerScenario, LoggingFromAStaticDestructorAtExitIsDroppedSafely) {
  const std::string config = Configure(FileConfiguration(folder.At("out.log")));
  const rztest::ChildResult run = folder.Run({"exit-static"}, {{"QV_LOG_CONFIG", config}});
  EXPECT_EQ(run.signal, 0) << run.err;
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // This line shows that the destructor ran and came back from its logging call. Together with the
  // record's absence from the file, that means dropped, not crashed and not written.
  EXPECT_NE(run.err.find("scenario: logged at exit"), std::string::npos) << run.err;
  const std::string log = folder.ReadFile("out.log");
  EXPECT_NE(log.find("Scenario|INFO|in main"), std::string::npos) << log;
  EXPECT_EQ(log.find("at exit"), std::string::npos) << log;
}

// logger_log4cxx_scenario registers an appender class that throws log4cxx's
// exception type for every record, and for its option "Refuse".
TEST_F(LoggerScenario, Log4cxxExceptionWhileLoggingGoesToStandardOutput) {
  // The root's only appender throws for each record that reaches it, so records of "ReZididAzi"
  // would add further copies of the text to standard output and break the exact comparison below.
  const std::string config = Configure(
      "log4j.rootLogger=INFO, T\nlog4j.appender.T=ThrowingAppender\n"
      "log4j.logger.ReZididAzi=OFF\n");  // the queries' own records
  const rztest::ChildResult run =
      folder.Run({}, {{"QV_LOG_CONFIG", config}}, "logger_log4cxx_scenario");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The system line, Log and LogResult: each text as it stands, no line end.
  EXPECT_EQ(run.out,
            "appender refused the recordappender refused the recordappender refused the record");
  // LogResult must still hand back its code and formatted description when log4cxx throws, since
  // callers depend on the result and not on the record.
  EXPECT_NE(run.err.find("scenario: after LogResult code=30 description=second 2\n"),
            std::string::npos)
      << run.err;
}

TEST_F(LoggerScenario, Log4cxxExceptionWhileConfiguringGoesToTheDebuggerOutput) {
  const std::string config = Configure(
      "log4j.rootLogger=INFO, T\nlog4j.appender.T=ThrowingAppender\nlog4j.appender.T.Refuse=yes\n");
  const rztest::ChildResult run =
      folder.Run({}, {{"QV_LOG_CONFIG", config}}, "logger_log4cxx_scenario");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("log4cxx PropertyConfigurator::configure failed: option refused: yes\n"),
            std::string::npos)
      << run.err;
  // The file still counts as read: logging is on.
  EXPECT_NE(run.err.find("scenario: enabled=1 configureError=option refused: yes\n"),
            std::string::npos)
      << run.err;
}

TEST_F(LoggerScenario, DollarReferenceInTheAppenderPathIsExpanded) {
  // The reference is written into the file unexpanded, and the variable is set for the child
  // alone, so the expansion has to happen in the child as it reads the file.
  const std::string config = Configure(FileConfiguration("$(RZ_SCENARIO_LOGS)/expanded.log"));
  const rztest::ChildResult run = folder.Run(
      {"log", "1"}, {{"QV_LOG_CONFIG", config}, {"RZ_SCENARIO_LOGS", folder.At("logs")}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(folder.ReadFile("logs/expanded.log").find("Scenario|INFO|record 0"), std::string::npos);
}

// Configuration files that are not what they should be: the process neither
// crashes nor hangs, and what can be used is used.
struct BadFile {
  // Also the suffix of the test's name, so it must be unique among the cases and hold only
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  std::string content;  // "@LOG@" stands for the log file's path
  int bound;            // the expected sLoggerCount of the scenario's logger
  bool recordsWritten;  // "record 0" reaches the log file
};

std::string Garbage(size_t size) {
  // A fixed seed gives the same bytes on each run and platform, as the standard defines this
  // engine's output exactly, so a failure can be repeated.
  std::mt19937 random(20240607);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

// The first line must stay the root logger, because WithoutRoot drops whatever comes first.
// "@LOG@" is there because the folder does not exist yet when the cases are made; the test body
// puts the path in.
const std::string kValid =
    "log4j.rootLogger=INFO, F\n"
    "log4j.appender.F=org.apache.log4j.FileAppender\n"
    "log4j.appender.F.File=@LOG@\n"
    "log4j.appender.F.layout=org.apache.log4j.PatternLayout\n"
    "log4j.appender.F.layout.ConversionPattern=%c|%p|%m%n\n";

std::string WithoutRoot(const std::string& valid) {
  // Text without a line end comes back whole: find then gives npos, and npos + 1 wraps around to
  // 0.
  return valid.substr(valid.find('\n') + 1);
}

std::string ManyKeys(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    // The keys differ within one call but are the same from call to call, so two calls with the
    // same count produce nothing but duplicates.
    text += "rz.key" + std::to_string(i) + "=value " + std::to_string(i) + "\n";
  }
  return text;
}

// GoogleTest finds this by the parameter's type and prints the case's name with it, instead of a
// dump of the object's raw bytes.
void PrintTo(const BadFile& bad, std::ostream* out) {
  *out << bad.name;
}

class LoggerBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(LoggerBadFile, NeitherCrashesNorHangs) {
  const BadFile& bad = GetParam();
  ScenarioFolder folder;
  std::string content = bad.content;
  // The search starts again from the front after each replacement, which ends only because the
  // path put in does not itself contain "@LOG@". The 5 is that marker's length.
  for (size_t at; (at = content.find("@LOG@")) != std::string::npos;) {
    content.replace(at, 5, folder.At("out.log"));
  }
  folder.WriteFile("bad.logcfg", content);
  const rztest::ChildResult run =
      folder.Run({"log", "1"}, {{"QV_LOG_CONFIG", folder.At("bad.logcfg")}});
  ASSERT_EQ(run.signal, 0) << run.err;
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("scenario: count=" + std::to_string(bad.bound)), std::string::npos)
      << run.err;
  const std::string log = folder.ReadFile("out.log");
  // Comparing two truth values checks both directions: a case that expects no record fails if one
  // turns up.
  EXPECT_EQ(log.find("Scenario|INFO|record 0") != std::string::npos, bad.recordsWritten) << log;
}

// The logger is bound in each case, even for an empty file; only whether records are written
// differs. A long line is read in pieces of 2047 characters: 2047 x's fill the first, so the next
// begins with "log4j.rootLogger" and counts, while 2046 leave room for the "l", the next begins
// with "og4j.rootLogger", and no root logger is set. In the last case the later ERROR root shuts
// out "record 0", an INFO record. The NUL case gives its length, 12, because a plain literal would
// end at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoggerBadFile,
    ::testing::Values(
        BadFile{"Empty", "", 1, false}, BadFile{"Garbage", Garbage(100000), 1, false},
        BadFile{"GarbageThenValid", Garbage(5000) + "\n" + kValid, 1, true},
        BadFile{"LongLineBefore", std::string(100000, 'x') + "\n" + kValid, 1, true},
        BadFile{"LongValue", "rz.long=" + std::string(100000, 'v') + "\n" + kValid, 1, true},
        BadFile{"LongLineOfEquals", std::string(100000, '=') + "\n" + kValid, 1, true},
        // The second piece of a long line is a line of its own.
        BadFile{"PieceIsALine",
                std::string(2047, 'x') + "log4j.rootLogger=INFO, F\n" + WithoutRoot(kValid), 1,
                true},
        BadFile{"OnePieceShort",
                std::string(2046, 'x') + "log4j.rootLogger=INFO, F\n" + WithoutRoot(kValid), 1,
                false},
        BadFile{"InvalidUtf8",
                "rz.\xC0\xAF=\xED\xA0\x80\xF4\x90\x80\x80\xFF\xFE\n\xE2\x82\n" + kValid, 1, true},
        BadFile{"NulInLines", std::string("rz.a=b\0c\n\0\0\n", 12) + kValid, 1, true},
        BadFile{"CrLf",
                [] {
                  // Each line end becomes CR LF. Were the CR kept as part of a value, the File key
                  // would name another file than out.log, and the record would not be found there.
                  std::string text;
                  for (const char c : kValid)
                    text += c == '\n' ? std::string("\r\n") : std::string(1, c);
                  return text;
                }(),
                1, true},
        BadFile{"UndefinedVariable",
                kValid + "rz.only=$(RZ_UNDEFINED_VARIABLE)\n" +
                    "log4j.appender.F.layout.ConversionPattern=%c|%p|%m%n$(RZ_UNDEFINED)\n",
                1, true},
        BadFile{"ThousandsOfKeys", ManyKeys(5000) + kValid, 1, true},
        BadFile{"LastRootLoggerWins", kValid + "log4j.rootLogger=ERROR, F\n", 1, false}),
    [](const ::testing::TestParamInfo<BadFile>& p) { return std::string(p.param.name); });

TEST_F(LoggerScenario, NonAsciiTextReachesLog4cxxAsUtf8) {
  const std::string config =
      Configure(FileConfiguration(folder.At("journal-\xC3\xA9t\xC3\xA9-\xE2\x9C\x93.log")) +
                "rz.note=caf\xC3\xA9 \xF0\x9F\x93\xB7\n");
  // log4cxx names its files in the locale's encoding.
  const rztest::ChildResult run = folder.Run(
      {"status"}, {{"QV_LOG_CONFIG", config}, {"RZ_SCENARIO_LOCALE", "1"}, {"LC_ALL", "C.UTF-8"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Six properties: the five of FileConfiguration and rz.note, so the line with non-ASCII text was
  // taken as a property too.
  EXPECT_NE(run.err.find("scenario: properties=6"), std::string::npos) << run.err;
  EXPECT_TRUE(std::filesystem::exists(folder.At("journal-\xC3\xA9t\xC3\xA9-\xE2\x9C\x93.log")));
}

// Messages of every length around the binding's word-wise look at their
// bytes, ASCII and UTF-8, reach the file byte for byte.
TEST_F(LoggerScenario, MessagesReachTheFileAsTheyAre) {
  // Lengths 0, 1, 7, 8, 9, 15 and 16 lie on and around the edges of eight-byte words. In the UTF-8
  // cases the first non-ASCII byte comes inside the first word, right after it, or, behind
  // "sevench", as its last byte, so that the character runs across the edge.
  const std::vector<std::string> messages = {
      "",
      "a",
      "seven c",
      "eight ch",
      "nine char",
      "fifteen charact",
      "sixteen characte",
      "tab\there ~!@#$%^&*()_+{}|:<>?`-=[];',./\\",
      std::string(1023, 'w'),
      "caf\xC3\xA9",
      "eight ch\xC3\xA9",
      "sevench\xE2\x9C\x93 and more",
      "\xF0\x9F\x93\xB7 first",
  };
  const std::string config = Configure(FileConfiguration(folder.At("out.log")));
  std::vector<std::string> args = {"messages"};
  args.insert(args.end(), messages.begin(), messages.end());
  const rztest::ChildResult run = folder.Run(args, {{"QV_LOG_CONFIG", config}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string log = folder.ReadFile("out.log");
  for (const std::string& message : messages) {
    // The line end in front ties the match to the start of a line. Even the first message has one
    // before it, because the system line is written earlier; for the empty message the search is
    // for a line that ends right after the second bar.
    EXPECT_NE(log.find("\nScenario|INFO|" + message + "\n"), std::string::npos) << message;
  }
}

// Bytes that are no UTF-8 go through log4cxx's decoder wherever they stand,
// also behind or inside a run of eight ASCII bytes: none reaches the file
// as it was.
TEST_F(LoggerScenario, IllFormedMessagesAreDecodedNotCopied) {
  // The bad byte stands at offsets 0, 3, 7, 8 and 15, and last comes a lead byte without its
  // continuation. One literal is split after \xFF because a hex escape takes in all hex digits
  // that follow, and "def" would become part of it.
  const std::vector<std::string> messages = {
      "\xFF",
      "abc\xFF"
      "defg",
      "abcdefg\xFF",
      "abcdefgh\xFF",
      "abcdefghijklmno\xFF tail",
      "abcdefgh\xC3",
  };
  const std::string config = Configure(FileConfiguration(folder.At("out.log")));
  std::vector<std::string> args = {"messages"};
  args.insert(args.end(), messages.begin(), messages.end());
  const rztest::ChildResult run = folder.Run(args, {{"QV_LOG_CONFIG", config}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string log = folder.ReadFile("out.log");
  // Each message must still give one record, so decoding may replace bytes but may not drop the
  // record; the loop below then checks that the original bytes are gone.
  EXPECT_EQ(CountOf(log, "Scenario|INFO|"), messages.size()) << log;
  for (const std::string& message : messages) {
    EXPECT_EQ(log.find(message), std::string::npos) << message;
  }
}

TEST_F(LoggerScenario, DuplicateKeysCountOnce) {
  // The second set repeats the first key for key, so the expected count is 3000 plus the five keys
  // of FileConfiguration, 3005, and not 6005.
  const std::string config =
      Configure(ManyKeys(3000) + ManyKeys(3000) + FileConfiguration(folder.At("out.log")));
  const rztest::ChildResult run = folder.Run({"status"}, {{"QV_LOG_CONFIG", config}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("scenario: properties=3005"), std::string::npos) << run.err;
}

// A plug-in whose constructor constructs a Logger (under the loader's lock)
// while another thread constructs the first Logger: both bind, and neither
// waits for the other for ever.
TEST_F(LoggerScenario, PluginLoggerDuringTheFirstStartDoesNotDeadlock) {
  const std::string config = Configure(FileConfiguration(folder.At("out.log")));
  const rztest::ChildResult run =
      folder.Run({"plugin", folder.At("logging_plugin.so")}, {{"QV_LOG_CONFIG", config}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // All three must hold: the plug-in loaded, its logger bound, and the other thread's logger bound
  // too. Avoiding the deadlock by leaving one of them inert would fail here.
  EXPECT_NE(run.err.find("scenario: plugin loaded=1 bound=1 first bound=1"), std::string::npos)
      << run.err;
}

}  // namespace
