// rztool ls, guid, path and copy: the file and path services.
#include <ReZididAzi/FileTool.h>

#include <climits>
#include <cstdio>
#include <string>

#include "Arguments.h"
#include "Commands.h"

namespace rztool {
namespace {

// Enough for any path the platform's folders give.
constexpr int kPathBuffer = 4096;

const char* OptionalArg(const Args& args, size_t index) {
  return index < args.size() ? args[index].c_str() : nullptr;
}

// The extension as the enumerator takes it, without its dot: "ls DIR .h"
// and "ls DIR h" both list *.h.
std::string ExtensionOf(const std::string& word) {
  return word.size() > 1 && word[0] == '.' ? word.substr(1) : word;
}

}  // namespace

int RunLs(const Args& args) {
  ReZididAzi::String directory(args[0].c_str());
  ReZididAzi::String extension(args.size() > 1 ? ExtensionOf(args[1]).c_str() : "");
  ReZididAzi::DirectoryEnumerator lister;
  const ReZididAzi::Result opened = lister.Open(directory, args.size() > 1 ? &extension : nullptr);
  if (!opened.IsOK()) {
    std::fprintf(stderr, "rztool: cannot list %s: %s\n", args[0].c_str(), opened.GetCodeString());
    return 1;
  }
  ReZididAzi::String name;
  while (lister.Next(name).IsOK()) std::printf("%s\n", name.GetAscii());
  return 0;
}

int RunGuid(const Args& args) {
  const bool valid = ReZididAzi::ValidateGUID(args[0].c_str());
  std::printf("%s\n", valid ? "valid GUID" : "not a GUID");
  return valid ? 0 : 1;
}

int RunPath(const Args& args) {
  std::string why;
  const auto folder = ParseUnsigned(args[0], INT_MAX, why);
  if (!folder) return Refuse(why);
  char path[kPathBuffer];
  ReZididAzi::GetPath(static_cast<int>(*folder), OptionalArg(args, 1), OptionalArg(args, 2), path,
                      sizeof path);
  if (path[0] == '\0') {
    std::fprintf(stderr, "rztool: no known folder 0x%X\n", static_cast<unsigned int>(*folder));
    return 1;
  }
  std::printf("%s\n", path);
  return 0;
}

int RunCopy(const Args& args) {
  const ReZididAzi::Result copied =
      ReZididAzi::FileTool::CopyFile2(args[0].c_str(), args[1].c_str());
  std::printf("%s\n", copied.GetCodeString());
  return copied.IsOK() ? 0 : 1;
}

}  // namespace rztool
