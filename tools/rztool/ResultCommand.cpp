// rztool result CODE: how a code reads back through Result.
#include <ReZididAzi/Result.h>

#include <cstdint>
#include <cstdio>
#include <optional>

#include "Arguments.h"
#include "Commands.h"

namespace rztool {
namespace {

// Shows how a numeric code given by the user reads back once a Result holds it. RunResult parses
// the code, wraps it and prints the stored value beside what Result reports, with this function
// supplying the class line.
const char* Classify(const ReZididAzi::Result& result) {
  if (result.IsOK()) return "OK (success)";
  if (result.IsPending()) return "pending (success)";
  return "failure";
}

}  // namespace

int RunResult(const Args& args) {
  std::string why;
  // The upper bound makes the narrowing cast below lossless.
  const std::optional<std::uint64_t> parsed = ParseUnsigned(args.at(0), 0xFFFFFFFFu, why);
  if (!parsed) return Refuse(why);
  const auto code = static_cast<unsigned int>(*parsed);
  const ReZididAzi::Result result(code);
  std::printf("stored   0x%08X (%u)\n", code, code);
  std::printf("reported 0x%04X (%u)\n", result.GetCode(), result.GetCode());
  std::printf("name     %s\n", result.GetCodeString());
  std::printf("class    %s\n", Classify(result));
  if (code == 259) std::printf("note     259 is the platform's pending code; it reads as 0xFFFF\n");
  // 0x10000 is the first code to get this note, so it never appears together with the one for 259.
  if (code > 0xFFFF) std::printf("note     bits above the low 16 are masked off\n");
  return 0;
}

}  // namespace rztool
