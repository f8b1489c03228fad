// rztool doctor and rztool log in fresh processes, each given one small
// configuration file through QV_LOG_CONFIG: the findings, the exit status,
// and text that survives the C locale.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ChildProcess.h"

namespace {

struct DoctorCase {
  const char* name;
  const char* configuration;
  int exitCode;
  // Text that the report must hold; empty for none.
  const char* expected;
};

void PrintTo(const DoctorCase& c, std::ostream* out) {
  *out << c.name;
}

constexpr const char kConsole[] =
    "log4j.appender.console=org.apache.log4j.ConsoleAppender\n"
    "log4j.appender.console.layout=org.apache.log4j.PatternLayout\n";

class Doctor : public ::testing::TestWithParam<DoctorCase> {
 protected:
  rztest::ChildResult RunDoctor(const std::string& configuration) {
    const std::filesystem::path file = mFolder.Path() / "case.logcfg";
    // Every case starts with the console appender that its rootLogger may
    // name, on lines 1 and 2.
    std::ofstream(file) << kConsole << configuration;
    return rztest::ChildProcess(RZ_TOOL)
        .Arg("doctor")
        .Env("QV_LOG_CONFIG", file.string())
        .Unset("RZ_UNSET_FOLDER")
        .Run();
  }

  rztest::TempDir mFolder;
};

TEST_P(Doctor, ReportsWhatTheFileShows) {
  const DoctorCase& c = GetParam();
  const rztest::ChildResult result = RunDoctor(c.configuration);
  EXPECT_EQ(result.exitCode, c.exitCode) << result.out;
  EXPECT_NE(result.out.find(c.expected), std::string::npos) << result.out;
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
                   1, "rootLogger names appender \"console\", which log4cxx did not create"},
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
                   "$(HOME) in the value of \"log4j.rootLogger\" expanded to nothing"}),
    [](const ::testing::TestParamInfo<DoctorCase>& c) { return std::string(c.param.name); });

TEST(DoctorFile, AFolderSaysWhy) {
  rztest::TempDir folder;
  const rztest::ChildResult result = rztest::ChildProcess(RZ_TOOL)
                                         .Arg("doctor")
                                         .Env("QV_LOG_CONFIG", folder.Path().string())
                                         .Run();
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.out.find("(cannot be read: Is a directory)"), std::string::npos) << result.out;
}

TEST(DoctorFile, AFileWithoutReadPermissionSaysWhy) {
  rztest::TempDir folder;
  const std::filesystem::path file = folder.Path() / "case.logcfg";
  std::ofstream(file) << "log4j.rootLogger=INFO, console\n" << kConsole;
  std::filesystem::permissions(file, std::filesystem::perms::none);
  if (std::ifstream(file).is_open()) GTEST_SKIP() << "permissions do not bind this user";
  const rztest::ChildResult result =
      rztest::ChildProcess(RZ_TOOL).Arg("doctor").Env("QV_LOG_CONFIG", file.string()).Run();
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.out.find("(cannot be read: Permission denied)"), std::string::npos)
      << result.out;
}

// The library alone in a folder, found before rztool's own run path: no
// log4cxx at its fixed place. The configuration rows still hold.
TEST(DoctorWithoutLog4cxx, StillShowsAndReadsTheConfiguration) {
  rztest::TempDir folder;
  std::filesystem::copy_file(RZ_LIBRARY_FILE, folder.Path() / RZ_LIBRARY_SONAME);
  const std::filesystem::path file = folder.Path() / "sample.logcfg";
  std::ofstream(file) << "log4j.rootLogger = INFO, console\n" << kConsole;
  const rztest::ChildResult result = rztest::ChildProcess(RZ_TOOL)
                                         .Arg("doctor")
                                         .Env("LD_LIBRARY_PATH", folder.Path().string())
                                         .Env("QV_LOG_CONFIG", file.string())
                                         .Run();
  EXPECT_EQ(result.exitCode, 1);
  for (const std::string& row :
       {"library folder   " + folder.Path().string(),
        "QV_LOG_CONFIG    \"" + file.string() + "\" (file present)",
        "default file     " + (folder.Path() / "log4cxx/default.logcfg").string() + " (missing)",
        std::string("configuration    none (log4cxx not loaded)"),
        file.string() + ":1: key \"log4j.rootLogger \" has blanks around it",
        std::string("logging          off")}) {
    EXPECT_NE(result.out.find(row), std::string::npos) << row << "\n" << result.out;
  }
}

TEST(DoctorFile, AWrongCallExitsTwo) {
  EXPECT_EQ(rztest::ChildProcess(RZ_TOOL).Arg("doctor").Arg("extra").Run().exitCode, 2);
}

TEST(DoctorFile, AFileAppenderShowsItsFileAndFolder) {
  rztest::TempDir folder;
  const std::filesystem::path file = folder.Path() / "case.logcfg";
  std::ofstream(file) << "log4j.rootLogger=INFO, file\n"
                         "log4j.appender.file=org.apache.log4j.FileAppender\n"
                         "log4j.appender.file.File=$(RZ_FOLDER)/out.log\n"
                         "log4j.appender.file.layout=org.apache.log4j.PatternLayout\n";
  const rztest::ChildResult result = rztest::ChildProcess(RZ_TOOL)
                                         .Arg("doctor")
                                         .Env("QV_LOG_CONFIG", file.string())
                                         .Env("RZ_FOLDER", folder.Path().string())
                                         .Run();
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_NE(result.out.find("appender       file (FileAppender)"), std::string::npos);
  EXPECT_NE(result.out.find((folder.Path() / "out.log").string() + " (folder writable)"),
            std::string::npos)
      << result.out;
}

TEST(RztoolLog, ARefusedLevelNamesTheLevelSet) {
  rztest::TempDir folder;
  const std::filesystem::path file = folder.Path() / "case.logcfg";
  std::ofstream(file) << "log4j.rootLogger=WARN, console\n" << kConsole;
  const rztest::ChildResult result = rztest::ChildProcess(RZ_TOOL)
                                         .Arg("log")
                                         .Arg("camera")
                                         .Arg("INFO")
                                         .Arg("hello")
                                         .Env("QV_LOG_CONFIG", file.string())
                                         .Run();
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("INFO is below the level set for camera, WARN"), std::string::npos)
      << result.err;
}

// rztool never calls setlocale, and the child runs without LANG or LC_*:
// the C locale throughout. Writes `configuration` into `folder` and logs
// kWorld at INFO on "camera", with RZ_FOLDER naming the folder.
constexpr const char kWorld[] = "w\xC3\xB6rld \xE4\xB8\x96\xE7\x95\x8C";

rztest::ChildResult LogInTheCLocale(const rztest::TempDir& folder,
                                    const std::string& configuration) {
  const std::filesystem::path file = folder.Path() / "case.logcfg";
  std::ofstream(file) << configuration;
  return rztest::ChildProcess(RZ_TOOL)
      .Arg("log")
      .Arg("camera")
      .Arg("INFO")
      .Arg(kWorld)
      .Env("QV_LOG_CONFIG", file.string())
      .Env("RZ_FOLDER", folder.Path().string())
      .Unset("LANG")
      .Unset("LC_ALL")
      .Unset("LC_CTYPE")
      .Run();
}

TEST(LocaleFreeText, ReachesAFileOfANonAsciiNameAsUtf8) {
  rztest::TempDir folder;
  const std::string logName = "w\xC3\xB6rld-\xE4\xB8\x96\xE7\x95\x8C.log";
  const rztest::ChildResult result =
      LogInTheCLocale(folder,
                      "log4j.rootLogger=INFO, file\n"
                      "log4j.appender.file=org.apache.log4j.FileAppender\n"
                      "log4j.appender.file.File=$(RZ_FOLDER)/" +
                          logName +
                          "\n"
                          "log4j.appender.file.layout=org.apache.log4j.PatternLayout\n"
                          "log4j.appender.file.layout.ConversionPattern=%m%n\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  std::ifstream log(folder.Path() / logName, std::ios::binary);
  ASSERT_TRUE(log.is_open()) << "no file named " << logName;
  std::ostringstream written;
  written << log.rdbuf();
  // The record is the file's last line, after the start's own records.
  const std::string last = "\n" + std::string(kWorld) + "\n";
  ASSERT_GE(written.str().size(), last.size());
  EXPECT_EQ(written.str().substr(written.str().size() - last.size()), last) << written.str();
}

TEST(LocaleFreeText, ReachesTheConsoleAsUtf8) {
  rztest::TempDir folder;
  const rztest::ChildResult result =
      LogInTheCLocale(folder, std::string("log4j.rootLogger=INFO, console\n") + kConsole +
                                  "log4j.appender.console.layout.ConversionPattern=[%m]%n\n");
  EXPECT_NE(result.out.find("[" + std::string(kWorld) + "]\n"), std::string::npos) << result.out;
}

}  // namespace
