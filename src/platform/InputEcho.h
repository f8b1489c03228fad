// Typing without echo on the console.
#ifndef REZIDIDAZI_SRC_PLATFORM_INPUTECHO_H
#define REZIDIDAZI_SRC_PLATFORM_INPUTECHO_H

#include <memory>

namespace ReZididAzi::platform {

// While alive, what is typed on standard input is not echoed, when standard
// input is a terminal (a console on Windows); otherwise it changes nothing.
// What was typed ahead stays to be read. The destructor restores the
// terminal as it was, and so does a signal (a console event on Windows) that
// ends the process meanwhile; one that the program ignores stays ignored.
// One at a time in the process: a second waits for the first to go.
class InputEchoOff {
 public:
  InputEchoOff();
  ~InputEchoOff();
  InputEchoOff(const InputEchoOff&) = delete;
  InputEchoOff& operator=(const InputEchoOff&) = delete;

  // Whether echo was switched off (standard input is a terminal).
  bool IsActive() const {
    return mSaved != nullptr;
  }

 private:
  struct Saved;
  std::unique_ptr<Saved> mSaved;
};

}  // namespace ReZididAzi::platform

#endif
