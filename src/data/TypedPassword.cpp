#include "data/TypedPassword.h"

#include <cstdio>

#include "data/SecureWipe.h"
#include "platform/InputEcho.h"

namespace ReZididAzi::detail {

TypedPassword::TypedPassword() {
  size_t length = 0;
  do {
    // Quiet before the prompt shows, so nothing typed after it is echoed.
    const platform::InputEchoOff quiet;
    std::fputs("\aEnter your password: ", stdout);
    std::fflush(stdout);
    length = ReadLine();
    // The line end typed was not echoed either.
    if (quiet.IsActive()) std::fputc('\n', stdout);
  } while (length > kLongest);
}

TypedPassword::~TypedPassword() {
  SecureWipe(mBuffer.data(), mBuffer.size());
}

size_t TypedPassword::ReadLine() {
  size_t kept = 0;
  for (int c = std::fgetc(stdin); c != EOF && c != '\n'; c = std::fgetc(stdin)) {
    if (kept < kKept) mBuffer[kept++] = static_cast<char>(c);
  }
  mBuffer[kept] = '\0';
  return kept;
}

}  // namespace ReZididAzi::detail
