#include "platform/InputEcho.h"

#include <windows.h>

namespace ReZididAzi::platform {

struct InputEchoOff::Saved {
  HANDLE input;
  DWORD mode;
};

InputEchoOff::InputEchoOff() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  // Only a console has a mode; a pipe or a file fails here.
  if (input == INVALID_HANDLE_VALUE || !::GetConsoleMode(input, &mode)) return;
  if (!::SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT))) return;
  mSaved = std::make_unique<Saved>(Saved{input, mode});
}

InputEchoOff::~InputEchoOff() {
  if (mSaved != nullptr) ::SetConsoleMode(mSaved->input, mSaved->mode);
}

}  // namespace ReZididAzi::platform
