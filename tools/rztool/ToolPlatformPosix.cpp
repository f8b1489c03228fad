// rztool on POSIX: words and names are bytes, streams have no text mode, the
// terminal is /dev/tty with termios.
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "ToolPlatform.h"

int main(int argc, char** argv) {
  return rztool::Main(argc, argv);
}

namespace rztool {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
constexpr size_t kSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];
termios gSettings;
struct sigaction gPrevious[kSignalCount];
bool gInstalled[kSignalCount];

// The terminal as it was, then the signal again under its old action.
extern "C" void GiveEchoBack(int signal) {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &gSettings);
  for (size_t i = 0; i < kSignalCount; ++i) {
    if (kEndingSignals[i] == signal) ::sigaction(signal, &gPrevious[i], nullptr);
  }
  ::raise(signal);
}

// An ignored signal (SIGHUP under nohup) stays ignored.
void CatchEndingSignals() {
  for (size_t i = 0; i < kSignalCount; ++i) {
    struct sigaction current {};
    gInstalled[i] = false;
    if (::sigaction(kEndingSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction restore {};
    restore.sa_handler = GiveEchoBack;
    sigemptyset(&restore.sa_mask);
    gInstalled[i] = ::sigaction(kEndingSignals[i], &restore, &gPrevious[i]) == 0;
  }
}

void ReleaseEndingSignals() {
  for (size_t i = 0; i < kSignalCount; ++i) {
    if (gInstalled[i]) ::sigaction(kEndingSignals[i], &gPrevious[i], nullptr);
  }
}

}  // namespace

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

bool StandardOutputIs(const std::string& path) {
  struct stat out {};
  struct stat file {};
  return ::fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode) &&
         ::stat(path.c_str(), &file) == 0 && out.st_dev == file.st_dev && out.st_ino == file.st_ino;
}

void UseBinary(std::FILE* /*stream*/) {}

QuietTerminal::QuietTerminal() {
  if (::isatty(STDIN_FILENO) == 0 || ::tcgetattr(STDIN_FILENO, &gSettings) != 0) return;
  mOpened = std::fopen("/dev/tty", "w");
  if (mOpened != nullptr) mPrompt = mOpened;
  CatchEndingSignals();
  termios quiet = gSettings;
  // TCSANOW: what was typed ahead stays to be read.
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  mTerminal = ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
  if (!mTerminal) ReleaseEndingSignals();
}

QuietTerminal::~QuietTerminal() {
  if (mTerminal) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &gSettings);
    ReleaseEndingSignals();
  }
  if (mOpened != nullptr) std::fclose(mOpened);
}

}  // namespace rztool
