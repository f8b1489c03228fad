// The Blowfish console prompt on a terminal: what is typed is not echoed,
// what was typed ahead is kept, and the terminal echoes again afterwards,
// also when a signal ends the program at the prompt.
#include <ReZididAzi/Blowfish.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "PromptScenarioText.h"
#include "PseudoTerminal.h"

namespace {

using prompttest::CountOf;
using prompttest::kPrompt;
using prompttest::SealedLine;

// The scenario on a pseudo-terminal of its own.
class PromptOnTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mTerminal.IsOpen());
  }
  void Start(const std::vector<std::string>& options = {}) {
    std::vector<std::string> argv = {RZ_BLOWFISH_PROMPT_SCENARIO};
    argv.insert(argv.end(), options.begin(), options.end());
    ASSERT_TRUE(mTerminal.Start(argv));
  }
  void Type(const std::string& text) {
    ASSERT_TRUE(mTerminal.Type(text));
  }
  void ReadUntil(const std::string& until) {
    mTerminal.ReadUntil(until);
  }
  int Wait() {
    return mTerminal.Wait();
  }
  bool EchoIsOn() const {
    return mTerminal.EchoIsOn();
  }
  pid_t Child() const {
    return mTerminal.Child();
  }
  const std::string& Shown() const {
    return mTerminal.Shown();
  }

 private:
  rztest::PseudoTerminal mTerminal;
};

TEST_F(PromptOnTerminal, TypedPasswordIsNotEchoedAndEchoComesBack) {
  Start();
  ReadUntil(kPrompt);
  Type("hunter2\n");
  ReadUntil(SealedLine("hunter2"));
  const int status = Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(Shown().find(SealedLine("hunter2")), std::string::npos) << Shown();
  EXPECT_EQ(Shown().find("hunter2"), std::string::npos) << Shown();
  EXPECT_TRUE(EchoIsOn());
}

// Typed before the prompt came up: the terminal echoed it already, but the
// line must still key the cipher.
TEST_F(PromptOnTerminal, TypeAheadIsKept) {
  Type("hunter2\n");
  Start();
  ReadUntil(SealedLine("hunter2"));
  EXPECT_NE(Shown().find(SealedLine("hunter2")), std::string::npos) << Shown();
  EXPECT_EQ(CountOf(Shown(), kPrompt), 1u) << Shown();
}

// Pasted at once: the second line is there when the prompt comes again.
TEST_F(PromptOnTerminal, ALineAfterOneTooLongIsKept) {
  Start();
  ReadUntil(kPrompt);
  Type(std::string(57, 'k') + "\nhunter2\n");
  ReadUntil(SealedLine("hunter2"));
  EXPECT_NE(Shown().find(SealedLine("hunter2")), std::string::npos) << Shown();
  EXPECT_EQ(CountOf(Shown(), kPrompt), 2u) << Shown();
  EXPECT_EQ(Shown().find("hunter2"), std::string::npos) << Shown();
}

TEST_F(PromptOnTerminal, CtrlCAtThePromptGivesTheEchoBack) {
  Start();
  ReadUntil(kPrompt);
  ASSERT_FALSE(EchoIsOn());
  Type("hun\x03");
  const int status = Wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_TRUE(EchoIsOn());
}

TEST_F(PromptOnTerminal, TerminatedAtThePromptGivesTheEchoBack) {
  Start();
  ReadUntil(kPrompt);
  ASSERT_FALSE(EchoIsOn());
  ASSERT_EQ(::kill(Child(), SIGTERM), 0);
  const int status = Wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_TRUE(EchoIsOn());
}

// A program that ignores Ctrl-C keeps prompting with echo off.
TEST_F(PromptOnTerminal, AnIgnoredInterruptLeavesThePromptAsItWas) {
  Start({"--ignore-interrupt"});
  ReadUntil(kPrompt);
  Type("\x03");
  // Time for a handler that wrongly acted on the signal to switch echo on.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(EchoIsOn());
  Type("hunter2\n");
  ReadUntil(SealedLine("hunter2"));
  const int status = Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(Shown().find(SealedLine("hunter2")), std::string::npos) << Shown();
  EXPECT_EQ(Shown().find("hunter2"), std::string::npos) << Shown();
}

}  // namespace
