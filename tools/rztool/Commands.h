// The subcommands of rztool. Each takes the words after its name, already
// counted against the command table, and returns the process exit code;
// kUsageError means the words were wrong, after saying why (Refuse).
#ifndef RZTOOL_COMMANDS_H
#define RZTOOL_COMMANDS_H

#include <string>
#include <vector>

namespace rztool {

using Args = std::vector<std::string>;

constexpr int kUsageError = 2;

int RunResult(const Args& args);
int RunSplit(const Args& args);
int RunEnv(const Args& args);
int RunOs(const Args& args);
int RunDoctor(const Args& args);
int RunLog(const Args& args);
int RunLs(const Args& args);
int RunGuid(const Args& args);
int RunPath(const Args& args);
int RunCopy(const Args& args);
int RunMd5(const Args& args);
int RunBf(const Args& args);
int RunLfsr(const Args& args);

}  // namespace rztool

#endif
