// The Blowfish password typed at the console.
#ifndef REZIDIDAZI_SRC_DATA_TYPEDPASSWORD_H
#define REZIDIDAZI_SRC_DATA_TYPEDPASSWORD_H

#include <array>
#include <cstddef>

namespace ReZididAzi::detail {

// Asks on the console until a line of at most kLongest characters comes:
// BEL and "Enter your password: " on standard output, then one line from
// standard input, not echoed when it is a terminal. At most kKept characters
// of a line are kept; the rest and the line end are consumed. End of input
// gives the empty text. The buffer is wiped when the object goes; the C
// runtime's buffer of standard input is not the library's to wipe.
class TypedPassword {
 public:
  static constexpr size_t kKept = 255;
  static constexpr size_t kLongest = 56;

  TypedPassword();
  ~TypedPassword();
  TypedPassword(const TypedPassword&) = delete;
  TypedPassword& operator=(const TypedPassword&) = delete;

  const char* Text() const {
    return mBuffer.data();
  }

 private:
  // Reads one line into the buffer; returns the count kept.
  size_t ReadLine();

  std::array<char, kKept + 1> mBuffer{};
};

}  // namespace ReZididAzi::detail

#endif
