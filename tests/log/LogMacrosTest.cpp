// The logging macros: the qualified name cut from both compilers' signature
// texts, and records that carry the call site, formatted only when enabled.
#include <ReZididAzi/LogMacros.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LoggingOnEnvironment.h"
#include "RecordingSink.h"

namespace {

using rztest::LoggingOnEnvironment;

const ::testing::Environment* const kLoggingOn =
    ::testing::AddGlobalTestEnvironment(new LoggingOnEnvironment);

// Cuts a signature held in a buffer larger than the text, as a runtime
// table needs.
std::string Cut(const char* signature) {
  char buffer[256] = {};
  std::strncpy(buffer, signature, sizeof buffer - 1);
  return ReZididAzi::detail::FunctionName<sizeof buffer>(buffer).text;
}

struct Signature {
  const char* text;
  const char* name;
};

void PrintTo(const Signature& s, std::ostream* out) {
  *out << s.text;
}

class FunctionNameCut : public ::testing::TestWithParam<Signature> {};

TEST_P(FunctionNameCut, KeepsTheQualifiedName) {
  EXPECT_EQ(Cut(GetParam().text), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Signatures, FunctionNameCut,
    ::testing::Values(
        Signature{"ReZididAzi::Result ReZididAzi::Thread::StartThread()",
                  "ReZididAzi::Thread::StartThread"},
        Signature{"ReZididAzi::Mutex::Mutex(bool*, const char*)", "ReZididAzi::Mutex::Mutex"},
        Signature{"virtual ReZididAzi::Mutex::~Mutex()", "ReZididAzi::Mutex::~Mutex"},
        Signature{"int main(int, char**)", "main"},
        Signature{"bool cam::Frame::IsValid() const", "cam::Frame::IsValid"},
        Signature{"void cam::Frame::Move() && noexcept", "cam::Frame::Move"},
        // Template arguments: g++ appends them with "with", clang without.
        Signature{"void cam::Fill(T*, int) [with T = unsigned char]", "cam::Fill"},
        Signature{"void cam::Fill(T *, int) [T = unsigned char]", "cam::Fill"},
        Signature{"std::vector<int, std::allocator<int> > cam::Sizes<A, B>::All() [with A = int]",
                  "cam::Sizes<A, B>::All"},
        // The anonymous namespace in each compiler's spelling.
        Signature{"void {anonymous}::Helper(int)", "{anonymous}::Helper"},
        Signature{"void (anonymous namespace)::Helper(int)", "(anonymous namespace)::Helper"},
        // Operators keep their symbols, also those that look like brackets.
        Signature{"bool cam::Frame::operator()(int) const", "cam::Frame::operator()"},
        Signature{"bool cam::operator<(const cam::Frame&, const cam::Frame&)", "cam::operator<"},
        Signature{"std::ostream& cam::operator<<(std::ostream&, int)", "cam::operator<<"},
        Signature{"cam::Frame::operator bool() const", "cam::Frame::operator bool"},
        Signature{"static void* cam::Pool::operator new(std::size_t)", "cam::Pool::operator new"},
        // g++'s lambda names have no parameter list of their own: kept whole.
        Signature{"cam::Run()::<lambda(int)>", "cam::Run()::<lambda(int)>"},
        // No parameter list: kept whole; empty stays empty.
        Signature{"top level", "top level"}, Signature{"", ""}));

// The cut happens when the program is compiled.
constexpr ReZididAzi::detail::FunctionName<sizeof "int cam::Count() const"> kCompiled(
    "int cam::Count() const");
constexpr bool SameText(const char* a, const char* b) {
  return *a == *b && (*a == '\0' || SameText(a + 1, b + 1));
}
static_assert(SameText(kCompiled.text, "cam::Count"), "cut at compile time");

}  // namespace

namespace macros_test {

class Camera {
 public:
  explicit Camera(const char* category) : mLog(category, ReZididAzi::CONFIG_FROM_FILE) {}

  // Returns the line of the macro.
  unsigned int Capture(int frame) const {
    const unsigned int line = __LINE__ + 1;
    RZ_LOG_INFO(mLog, "frame %d of %s", frame, "camera 1");
    return line;
  }

  ReZididAzi::Result Fail(unsigned int after) const {
    return RZ_LOG_RESULT(mLog, ReZididAzi::TIMEOUT, "no frame after %u ms", after);
  }

  const ReZididAzi::Logger& Log() const {
    return mLog;
  }

 private:
  ReZididAzi::Logger mLog;
};

}  // namespace macros_test

namespace {

TEST(LogMacros, RecordCarriesTheCallSite) {
  const rztest::RecordingSink sink;
  const macros_test::Camera camera("LoggerTest.Macros");
  const unsigned int line = camera.Capture(7);

  const std::vector<rztest::LogRecord> records = sink.WithMessage("frame 7 of camera 1");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].level, ReZididAzi::PRIORITY_INFO);
  EXPECT_EQ(records[0].function, "macros_test::Camera::Capture");
  EXPECT_EQ(records[0].file, __FILE__);
  EXPECT_EQ(records[0].line, line);
  EXPECT_EQ(records[0].category, "LoggerTest.Macros");
  EXPECT_EQ(LoggingOnEnvironment::Messages("LoggerTest.Macros", "INFO"),
            std::vector<std::string>{"frame 7 of camera 1"});
}

int Counted(int& evaluations) {
  return ++evaluations;
}

// "LoggerTest.Quiet" is at WARN: an INFO record is neither formatted nor
// handed to the sinks, and its arguments are not evaluated.
TEST(LogMacros, BelowTheLevelEvaluatesNothing) {
  const rztest::RecordingSink sink;
  const ReZididAzi::Logger quiet("LoggerTest.Quiet", ReZididAzi::CONFIG_FROM_FILE);
  int evaluations = 0;
  RZ_LOG_INFO(quiet, "info %d", Counted(evaluations));
  EXPECT_EQ(evaluations, 0);
  RZ_LOG_WARN(quiet, "warn %d", Counted(evaluations));
  RZ_LOG_ERROR(quiet, "error %d", Counted(evaluations));
  EXPECT_EQ(evaluations, 2);
  EXPECT_TRUE(sink.WithMessage("info 1").empty());
  ASSERT_EQ(sink.WithMessage("warn 1").size(), 1u);
  EXPECT_EQ(sink.WithMessage("warn 1")[0].level, ReZididAzi::PRIORITY_WARN);
  ASSERT_EQ(sink.WithMessage("error 2").size(), 1u);
  EXPECT_EQ(sink.WithMessage("error 2")[0].level, ReZididAzi::PRIORITY_ERROR);
}

TEST(LogMacros, LogResultReturnsTheResultAndLogsIt) {
  const rztest::RecordingSink sink;
  const macros_test::Camera camera("LoggerTest.MacroResult");
  const ReZididAzi::Result result = camera.Fail(500);
  EXPECT_EQ(result.GetCode(), ReZididAzi::TIMEOUT);
  EXPECT_STREQ(result.GetDescription(), "no frame after 500 ms");
  const std::vector<rztest::LogRecord> records = sink.WithMessage("no frame after 500 ms");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].level, ReZididAzi::PRIORITY_ERROR);
  EXPECT_EQ(records[0].function, "macros_test::Camera::Fail");
  EXPECT_EQ(LoggingOnEnvironment::Messages("LoggerTest.MacroResult", "ERROR"),
            std::vector<std::string>{"no frame after 500 ms"});
}

// Each macro is one statement: it takes an if without braces and its else.
TEST(LogMacros, IsOneStatement) {
  const rztest::RecordingSink sink;
  const ReZididAzi::Logger log("LoggerTest.Statement", ReZididAzi::CONFIG_FROM_FILE);
  for (const bool first : {true, false}) {
    if (first)
      RZ_LOG_INFO(log, "first");
    else
      RZ_LOG_INFO(log, "second");
  }
  EXPECT_EQ(sink.WithMessage("first").size(), 1u);
  EXPECT_EQ(sink.WithMessage("second").size(), 1u);
}

}  // namespace
