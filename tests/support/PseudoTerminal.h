// A program on a pseudo-terminal of its own, which is its controlling
// terminal (so that Ctrl-C typed there interrupts it): what it shows, what is
// typed, and whether the terminal echoes. POSIX only.
#ifndef REZIDIDAZI_TESTS_PSEUDOTERMINAL_H
#define REZIDIDAZI_TESTS_PSEUDOTERMINAL_H

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace rztest {

class PseudoTerminal {
 public:
  PseudoTerminal() : mMaster(::posix_openpt(O_RDWR | O_NOCTTY)) {
    if (mMaster < 0 || ::grantpt(mMaster) != 0 || ::unlockpt(mMaster) != 0) return;
    mSlave = ::open(::ptsname(mMaster), O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (mChild > 0 && !mReaped) {
      ::kill(mChild, SIGKILL);
      ::waitpid(mChild, nullptr, 0);
    }
    if (mSlave >= 0) ::close(mSlave);
    if (mMaster >= 0) ::close(mMaster);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool IsOpen() const {
    return mSlave >= 0;
  }

  // Starts `argv` with standard input, output and error on the terminal;
  // with `output`, standard output goes to that file instead. False when
  // the program could not start.
  bool Start(const std::vector<std::string>& argv, const std::string& output = "") {
    std::vector<char*> words;
    for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
    words.push_back(nullptr);
    mChild = ::fork();
    if (mChild < 0) return false;
    if (mChild == 0) {
      ::setsid();
      ::ioctl(mSlave, TIOCSCTTY, 0);
      for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(mSlave, fd);
      if (!output.empty()) {
        const int file = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (file < 0 || ::dup2(file, STDOUT_FILENO) < 0) ::_exit(126);
      }
      ::execv(words[0], words.data());
      ::_exit(127);
    }
    return true;
  }

  bool Type(const std::string& text) const {
    return ::write(mMaster, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }

  // Adds what the terminal shows to Shown() until `until` appears in it or
  // nothing comes for a long while (the program waits for input that was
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

  // The wait status of the program.
  int Wait() {
    int status = 0;
    if (::waitpid(mChild, &status, 0) == mChild) mReaped = true;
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
  int mMaster;
  int mSlave = -1;
  pid_t mChild = -1;
  bool mReaped = false;
  std::string mShown;
};

}  // namespace rztest

#endif
