// LFSR for C.
#include <ReZididAzi/LFSR.h>
#include <ReZididAzi/c/LFSR.h>

#include "c/Boundary.h"

using namespace ReZididAzi;
using namespace ReZididAzi::capi;

namespace {

// Lets C callers fill a buffer with the LFSR pattern or test one for it, checking the pointers
// before LFSR touches them. CheckPattern passes on 1 or 0 in place of the 64-bit size: only
// whether bytes are expected matters, and a narrower length type could turn 0x100000000 into 0.
rz_result CheckPattern(const char* function, const void* buffer, uint64_t size) {
  return CheckBuffer(function, "buffer", buffer, size != 0 ? 1 : 0);
}

}  // namespace

extern "C" {

rz_result RZ_CALL rz_lfsr_generate(unsigned char* buffer, uint64_t size, unsigned char start) {
  static const char kFunction[] = "rz_lfsr_generate";
  return Guard(kFunction, [&] {
    if (const rz_result code = CheckPattern(kFunction, buffer, size); code != OK) return code;
    if (size != 0) LFSR::Generate(buffer, size, start);
    return Record(Result(OK));
  });
}

// A mismatch is an answer, not an error: is_pattern becomes 0 and the result is OK.
rz_result RZ_CALL rz_lfsr_validate(const unsigned char* buffer, uint64_t size, int* is_pattern) {
  static const char kFunction[] = "rz_lfsr_validate";
  return Guard(kFunction, [&] {
    if (is_pattern == nullptr) return Mistake(INVALID_ARGUMENT, kFunction, "is_pattern is null");
    if (const rz_result code = CheckPattern(kFunction, buffer, size); code != OK) return code;
    *is_pattern = LFSR::Validate(buffer, size) ? 1 : 0;
    return Record(Result(OK));
  });
}
}
