// Echo off on the console through its input mode, which outlives the
// process in the console it shares with its parent: Ctrl-C, Ctrl-Break and
// closing the console give the mode back before the process ends.
#include "platform/InputEcho.h"

#include <windows.h>

#include <mutex>

namespace ReZididAzi::platform {
namespace {

// The console and the mode to restore; one prompt at a time owns them.
HANDLE gInput = INVALID_HANDLE_VALUE;
DWORD gMode = 0;

std::mutex& PromptMutex() {
  static std::mutex mutex;
  return mutex;
}

// Runs on a thread of its own; FALSE lets the next handler (by default the
// one that ends the process) act.
BOOL WINAPI RestoreConsole(DWORD /*event*/) {
  ::SetConsoleMode(gInput, gMode);
  return FALSE;
}

}  // namespace

struct InputEchoOff::Saved {
  std::unique_lock<std::mutex> prompt;
};

InputEchoOff::InputEchoOff() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  // Only a console has a mode; a pipe or a file fails here.
  if (input == INVALID_HANDLE_VALUE || !::GetConsoleMode(input, &mode)) return;
  std::unique_lock<std::mutex> prompt(PromptMutex());
  auto saved = std::make_unique<Saved>(Saved{std::move(prompt)});
  gInput = input;
  gMode = mode;
  const bool handled = ::SetConsoleCtrlHandler(RestoreConsole, TRUE) != 0;
  if (!::SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT))) {
    if (handled) ::SetConsoleCtrlHandler(RestoreConsole, FALSE);
    return;
  }
  mSaved = std::move(saved);
}

InputEchoOff::~InputEchoOff() {
  if (mSaved == nullptr) return;
  ::SetConsoleMode(gInput, gMode);
  ::SetConsoleCtrlHandler(RestoreConsole, FALSE);
}

}  // namespace ReZididAzi::platform
