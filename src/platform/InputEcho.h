// Typing without echo on the console.
#ifndef REZIDIDAZI_SRC_PLATFORM_INPUTECHO_H
#define REZIDIDAZI_SRC_PLATFORM_INPUTECHO_H

#include <memory>

namespace ReZididAzi::platform {

// While alive, what is typed on standard input is not echoed, when standard
// input is a terminal; otherwise it changes nothing. The destructor restores
// the terminal as it was.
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
