// rztool split and rztool env: the string utilities.
#include <ReZididAzi/StringUtils.h>

#include <cstdio>

#include "Commands.h"

namespace rztool {

// Prints what the library makes of the given words: split tokens, numbered and quoted so that
// empty ones show, or a text with its references expanded. Both functions rely on the argument
// counts checked before the call.
int RunSplit(const Args& args) {
  const std::vector<std::string> tokens = ReZididAzi::StringUtils::SplitV(args[0], args[1]);
  std::printf("%zu token(s)\n", tokens.size());
  for (size_t i = 0; i < tokens.size(); ++i) std::printf("[%zu] \"%s\"\n", i, tokens[i].c_str());
  return 0;
}

int RunEnv(const Args& args) {
  const ReZididAzi::String expanded = ReZididAzi::ReplaceEnv(ReZididAzi::String(args[0].c_str()));
  std::printf("%s\n", expanded.GetAscii());
  return 0;
}

}  // namespace rztool
