// What rztool needs of the operating system beyond the library: its words
// as UTF-8, files by their UTF-8 names, standard streams that pass binary
// data unchanged, and a terminal that does not echo a password.
#ifndef RZTOOL_TOOLPLATFORM_H
#define RZTOOL_TOOLPLATFORM_H

#include <cstdio>
#include <string>

namespace rztool {

// The tool itself, given its words as UTF-8 (on Windows from the wide
// command line, which the narrow one would pass through the ANSI code page).
int Main(int argc, char** argv);

// std::fopen of a UTF-8 path (on Windows through its wide form).
std::FILE* OpenFile(const std::string& path, const char* mode);

// Whether standard output is the regular file `path` (UTF-8), under any
// name or link.
bool StandardOutputIs(const std::string& path);

// A standard stream in binary mode, so that CR LF and byte 0x1A pass
// unchanged on Windows; nothing changes elsewhere.
void UseBinary(std::FILE* stream);

// While alive: the stream for a prompt (the terminal when standard input is
// one, else standard error, never standard output), and no echo of what is
// typed on that terminal; a signal (a console event) that ends the program
// meanwhile gives the echo back first.
class QuietTerminal {
 public:
  QuietTerminal();
  ~QuietTerminal();
  QuietTerminal(const QuietTerminal&) = delete;
  QuietTerminal& operator=(const QuietTerminal&) = delete;

  std::FILE* Prompt() const {
    return mPrompt;
  }
  // Standard input is a terminal, whose echo is now off.
  bool IsTerminal() const {
    return mTerminal;
  }

 private:
  std::FILE* mPrompt = stderr;
  // The terminal's own stream, when one could be opened for the prompt.
  std::FILE* mOpened = nullptr;
  bool mTerminal = false;
};

}  // namespace rztool

#endif
