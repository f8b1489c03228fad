// LFSR::Validate: true exactly when the buffer is the pattern that its first
// byte starts, as a plain register of the documented steps gives it; and
// whatever Generate writes validates, for the input's own start and size.
#include <ReZididAzi/LFSR.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"

namespace {

using ReZididAzi::LFSR;
using ReZididAzi::fuzz::Check;

bool ExpectedValid(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return true;
  unsigned int reg = 0xFF00u | data[0];
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] != (reg & 0xFFu)) return false;
    reg = (reg & 1u) != 0 ? (reg >> 1) ^ 0x8016u : reg >> 1;
  }
  return true;
}

}  // namespace

// The input is checked as it stands; then the pattern of its first byte, as
// long as the input, is generated, and the input's last byte (when it
// differs) is laid into it at the position the second byte gives.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Check(LFSR::Validate(data, size) == ExpectedValid(data, size),
        "Validate agrees with the plain register");
  if (size == 0) return 0;
  std::vector<unsigned char> pattern(size + 1, 0xA5);
  LFSR::Generate(pattern.data(), size, data[0]);
  Check(pattern[size] == 0xA5, "Generate writes no more than asked");
  Check(LFSR::Validate(pattern.data(), size), "a generated pattern validates");
  Check(ExpectedValid(pattern.data(), size), "the generated pattern is the plain register's");
  const std::size_t at = size > 1 ? 1 + data[1] % (size - 1) : 0;
  if (at > 0 && pattern[at] != data[size - 1]) {
    pattern[at] = data[size - 1];
    Check(!LFSR::Validate(pattern.data(), size), "a changed byte after the first is found");
  }
  return 0;
}
