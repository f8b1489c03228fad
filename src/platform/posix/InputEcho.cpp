// Echo off on a terminal through termios. TCSANOW keeps what was typed
// ahead of the prompt (TCSAFLUSH would throw it away). While echo is off, a
// signal that ends the process (Ctrl-C, Ctrl-\, kill) first gives the
// terminal its settings back.
#include "platform/InputEcho.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <iterator>
#include <mutex>

namespace ReZididAzi::platform {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
constexpr int kSignalCount = static_cast<int>(std::size(kEndingSignals));

// The settings to restore and the handlers to give back; one prompt at a
// time owns them.
termios gSettings;
struct sigaction gPrevious[kSignalCount];
bool gInstalled[kSignalCount];

std::mutex& PromptMutex() {
  static std::mutex mutex;
  return mutex;
}

int IndexOf(int signal) {
  for (int i = 0; i < kSignalCount; ++i) {
    if (kEndingSignals[i] == signal) return i;
  }
  return -1;
}

// Only async-signal-safe calls: the terminal as it was, then the signal
// again under the handler it had, which takes effect once this returns.
extern "C" void RestoreTerminal(int signal) {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &gSettings);
  const int index = IndexOf(signal);
  if (index >= 0) ::sigaction(signal, &gPrevious[index], nullptr);
  ::raise(signal);
}

void InstallHandlers() {
  for (int i = 0; i < kSignalCount; ++i) {
    gInstalled[i] = false;
    struct sigaction current {};
    // An ignored signal stays ignored: it ends nothing.
    if (::sigaction(kEndingSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction restore {};
    restore.sa_handler = RestoreTerminal;
    sigemptyset(&restore.sa_mask);
    gInstalled[i] = ::sigaction(kEndingSignals[i], &restore, &gPrevious[i]) == 0;
  }
}

// A handler that already ran gave its signal's previous action back itself.
void RemoveHandlers() {
  for (int i = 0; i < kSignalCount; ++i) {
    if (!gInstalled[i]) continue;
    struct sigaction current {};
    if (::sigaction(kEndingSignals[i], nullptr, &current) == 0 &&
        current.sa_handler == RestoreTerminal) {
      ::sigaction(kEndingSignals[i], &gPrevious[i], nullptr);
    }
  }
}

}  // namespace

struct InputEchoOff::Saved {
  std::unique_lock<std::mutex> prompt;
};

InputEchoOff::InputEchoOff() {
  termios settings;
  if (::isatty(STDIN_FILENO) == 0) return;
  std::unique_lock<std::mutex> prompt(PromptMutex());
  if (::tcgetattr(STDIN_FILENO, &settings) != 0) return;
  auto saved = std::make_unique<Saved>(Saved{std::move(prompt)});
  gSettings = settings;
  InstallHandlers();
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &settings) != 0) {
    RemoveHandlers();
    return;
  }
  mSaved = std::move(saved);
}

InputEchoOff::~InputEchoOff() {
  if (mSaved == nullptr) return;
  // Settings first: a signal in between restores the same ones again.
  ::tcsetattr(STDIN_FILENO, TCSANOW, &gSettings);
  RemoveHandlers();
}

}  // namespace ReZididAzi::platform
