// The Blowfish console prompt on a terminal: what is typed is not echoed,
// what was typed ahead is kept, and the terminal echoes again afterwards,
// also when a signal ends the program at the prompt.
#include <ReZididAzi/Blowfish.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kPrompt = "\aEnter your password: ";

// What the scenario prints for a cipher keyed with `password`.
std::string SealedLine(const char* password) {
  const Blowfish cipher(password);
  unsigned char block[8] = {};
  cipher.Encrypt(block, sizeof block);
  std::string line = "sealed ";
  char pair[3];
  for (const unsigned char byte : block) {
    std::snprintf(pair, sizeof pair, "%02x", byte);
    line += pair;
  }
  return line;
}

size_t CountOf(const std::string& text, const std::string& needle) {
  size_t count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
    ++count;
  }
  return count;
}

// The scenario on a pseudo-terminal of its own, which is its controlling
// terminal, so that Ctrl-C typed there interrupts it.
class PromptOnTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    mMaster = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(mMaster, 0);
    ASSERT_EQ(::grantpt(mMaster), 0);
    ASSERT_EQ(::unlockpt(mMaster), 0);
    mSlave = ::open(::ptsname(mMaster), O_RDWR | O_NOCTTY);
    ASSERT_GE(mSlave, 0);
  }
  void TearDown() override {
    if (mChild > 0 && !mReaped) {
      ::kill(mChild, SIGKILL);
      ::waitpid(mChild, nullptr, 0);
    }
    if (mSlave >= 0) ::close(mSlave);
    if (mMaster >= 0) ::close(mMaster);
  }

  void Start(const std::vector<const char*>& options = {}) {
    std::vector<char*> argv = {const_cast<char*>(RZ_BLOWFISH_PROMPT_SCENARIO)};
    for (const char* option : options) argv.push_back(const_cast<char*>(option));
    argv.push_back(nullptr);
    mChild = ::fork();
    ASSERT_GE(mChild, 0);
    if (mChild == 0) {
      ::setsid();
      ::ioctl(mSlave, TIOCSCTTY, 0);
      for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(mSlave, fd);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  void Type(const std::string& text) const {
    ASSERT_EQ(::write(mMaster, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // Adds what the terminal shows to `shown` until `until` appears in it or
  // nothing comes for a long while (the scenario waits for input that was
  // lost).
  void ReadUntil(const std::string& until) {
    char buffer[512];
    while (mShown.find(until) == std::string::npos) {
      pollfd entry{mMaster, POLLIN, 0};
      if (::poll(&entry, 1, 20000) <= 0) break;
      const ssize_t got = ::read(mMaster, buffer, sizeof buffer);
      if (got <= 0) break;
      mShown.append(buffer, static_cast<size_t>(got));
    }
  }
  int Wait() {
    int status = 0;
    EXPECT_EQ(::waitpid(mChild, &status, 0), mChild);
    mReaped = true;
    return status;
  }
  bool EchoIsOn() const {
    termios settings;
    return ::tcgetattr(mSlave, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
  }
  pid_t Child() const {
    return mChild;
  }
  const std::string& Shown() const {
    return mShown;
  }

 private:
  int mMaster = -1;
  int mSlave = -1;
  pid_t mChild = -1;
  bool mReaped = false;
  std::string mShown;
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
