#include "platform/InputEcho.h"

#include <termios.h>
#include <unistd.h>

namespace ReZididAzi::platform {

struct InputEchoOff::Saved {
  termios settings;
};

InputEchoOff::InputEchoOff() {
  termios settings;
  if (::isatty(STDIN_FILENO) == 0 || ::tcgetattr(STDIN_FILENO, &settings) != 0) return;
  auto saved = std::make_unique<Saved>(Saved{settings});
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &settings) != 0) return;
  mSaved = std::move(saved);
}

InputEchoOff::~InputEchoOff() {
  if (mSaved != nullptr) ::tcsetattr(STDIN_FILENO, TCSANOW, &mSaved->settings);
}

}  // namespace ReZididAzi::platform
