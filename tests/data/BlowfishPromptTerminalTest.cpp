// The Blowfish console prompt on a terminal: what is typed is not echoed,
// and the terminal echoes again afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace {

const std::string kPrompt = "\aEnter your password: ";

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
