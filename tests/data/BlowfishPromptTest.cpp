// The Blowfish console prompt in fresh processes: which typed line keys the
// cipher, how often it asks, and no echo on a terminal.
#include <ReZididAzi/Blowfish.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ChildProcess.h"

namespace {

using rztest::ChildProcess;
using rztest::ChildResult;
using rztest::TempDir;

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
  return line + "\n";
}

size_t CountOf(const std::string& text, const std::string& needle) {
  size_t count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
    ++count;
  }
  return count;
}

struct PromptCase {
  const char* name;
  std::string typed;
  std::string key;  // the password that the cipher must end up with
  size_t prompts;
};

class BlowfishPrompt : public testing::TestWithParam<PromptCase> {};

TEST_P(BlowfishPrompt, KeysFromTheAcceptedLine) {
  const PromptCase& entry = GetParam();
  const TempDir dir;
  const std::string input = (dir.Path() / "typed").string();
  std::ofstream(input, std::ios::binary) << entry.typed;
  ChildProcess child(RZ_BLOWFISH_PROMPT_SCENARIO);
  child.Arg(input);
  const ChildResult result = child.Run();
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(CountOf(result.out, kPrompt), entry.prompts) << result.out;
  EXPECT_NE(result.out.find(SealedLine(entry.key.c_str())), std::string::npos) << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    Typed, BlowfishPrompt,
    testing::Values(PromptCase{"OneLine", "secret\n", "secret", 1},
                    PromptCase{"Exactly56", std::string(56, 'k') + "\n", std::string(56, 'k'), 1},
                    PromptCase{"57AskedAgain", std::string(57, 'k') + "\nshort\n", "short", 2},
                    PromptCase{"LongLineConsumedWhole", std::string(300, 'k') + "\nok\nnext\n",
                               "ok", 2},
                    PromptCase{"EndOfInputLeavesUnkeyed", "", "", 1},
                    PromptCase{"TooLongThenEnd", std::string(60, 'k'), "", 2},
                    PromptCase{"LastLineWithoutLineEnd", "last", "last", 1}),
    [](const testing::TestParamInfo<PromptCase>& param) { return std::string(param.param.name); });

// A pseudo-terminal as the scenario's standard input and output.
class PseudoTerminal {
 public:
  PseudoTerminal() : mMaster(::posix_openpt(O_RDWR | O_NOCTTY)) {
    if (mMaster < 0 || ::grantpt(mMaster) != 0 || ::unlockpt(mMaster) != 0) return;
    mSlave = ::open(::ptsname(mMaster), O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (mSlave >= 0) ::close(mSlave);
    if (mMaster >= 0) ::close(mMaster);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool IsOpen() const {
    return mSlave >= 0;
  }
  int Slave() const {
    return mSlave;
  }
  void Type(const std::string& text) const {
    ASSERT_EQ(::write(mMaster, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // Reads what the terminal shows until `until` appears or nothing comes.
  std::string ReadUntil(const std::string& until, std::string shown = "") const {
    char buffer[512];
    while (shown.find(until) == std::string::npos) {
      pollfd entry{mMaster, POLLIN, 0};
      if (::poll(&entry, 1, 20000) <= 0) break;
      const ssize_t got = ::read(mMaster, buffer, sizeof buffer);
      if (got <= 0) break;
      shown.append(buffer, static_cast<size_t>(got));
    }
    return shown;
  }

 private:
  int mMaster;
  int mSlave = -1;
};

TEST(BlowfishPromptTerminal, TypedPasswordIsNotEchoedAndEchoComesBack) {
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.IsOpen());
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::setsid();
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(terminal.Slave(), fd);
    ::execl(RZ_BLOWFISH_PROMPT_SCENARIO, RZ_BLOWFISH_PROMPT_SCENARIO, nullptr);
    ::_exit(127);
  }
  const std::string prompted = terminal.ReadUntil(kPrompt);
  terminal.Type("hunter2\n");
  const std::string shown = terminal.ReadUntil("\r\n", terminal.ReadUntil("sealed "));
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(prompted.find(kPrompt), std::string::npos) << prompted;
  EXPECT_EQ(shown.find("hunter2"), std::string::npos) << shown;
  termios settings;
  ASSERT_EQ(::tcgetattr(terminal.Slave(), &settings), 0);
  EXPECT_NE(settings.c_lflag & ECHO, 0u);
}

}  // namespace
