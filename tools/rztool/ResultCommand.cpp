// rztool result CODE: how a code reads back through Result.
#include <ReZididAzi/Result.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "Commands.h"

namespace rztool {
namespace {

bool ParseCode(const std::string& text, unsigned int& code) {
  if (text.empty() || text[0] == '-') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFul) return false;
  code = static_cast<unsigned int>(value);
  return true;
}

const char* Classify(const ReZididAzi::Result& result) {
  if (result.IsOK()) return "OK (success)";
  if (result.IsPending()) return "pending (success)";
  return "failure";
}

}  // namespace

int RunResult(const Args& args) {
  unsigned int code = 0;
  if (args.size() != 1 || !ParseCode(args[0], code)) return kUsageError;
  const ReZididAzi::Result result(code);
  std::printf("stored   0x%08X (%u)\n", code, code);
  std::printf("reported 0x%04X (%u)\n", result.GetCode(), result.GetCode());
  std::printf("name     %s\n", result.GetCodeString());
  std::printf("class    %s\n", Classify(result));
  if (code == 259) std::printf("note     259 is the platform's pending code; it reads as 0xFFFF\n");
  if (code > 0xFFFF) std::printf("note     bits above the low 16 are masked off\n");
  return 0;
}

}  // namespace rztool
