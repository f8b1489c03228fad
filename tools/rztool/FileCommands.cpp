// rztool ls, guid, path and copy: the file and path services, through their
// String forms, which take rztool's words (UTF-8, on Linux any bytes) as
// they are.
#include <ReZididAzi/FileTool.h>

#include <climits>
#include <cstdio>
#include <string>

#include "Arguments.h"
#include "Commands.h"

namespace rztool {

int RunLs(const Args& args) {
  ReZididAzi::String directory(args[0].c_str());
  // "h" and ".h" both mean the names ending in ".h".
  const bool filtered = args.size() > 1;
  const std::string suffix = filtered && !args[1].empty() && args[1][0] == '.' ? args[1].substr(1)
                             : filtered                                        ? args[1]
                                                                               : "";
  ReZididAzi::String extension(suffix.c_str());
  ReZididAzi::DirectoryEnumerator lister;
  const ReZididAzi::Result opened = lister.Open(directory, filtered ? &extension : nullptr);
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
  const ReZididAzi::String subfolder(args.size() > 1 ? args[1].c_str() : "");
  const ReZididAzi::String file(args.size() > 2 ? args[2].c_str() : "");
  ReZididAzi::String path;
  ReZididAzi::GetPath(static_cast<int>(*folder), args.size() > 1 ? &subfolder : nullptr,
                      args.size() > 2 ? &file : nullptr, path);
  // An empty part is joined as it is given: say so, since the result then
  // holds a separator with nothing after it.
  const bool emptyPart =
      (args.size() > 1 && args[1].empty()) || (args.size() > 2 && args[2].empty());
  if (path.IsEmpty()) {
    std::fprintf(stderr, "rztool: no known folder 0x%X%s\n", static_cast<unsigned int>(*folder),
                 args.size() > 2 ? ", and FILE, the path without one, is empty" : "");
    return 1;
  }
  std::printf("%s\n", path.GetAscii());
  if (emptyPart) {
    std::fflush(stdout);
    std::fprintf(
        stderr, "rztool: built \"%s\": %s joined as an empty part\n", path.GetAscii(),
        args.size() > 1 && args[1].empty()
            ? (args.size() > 2 && args[2].empty() ? "SUBFOLDER and FILE are" : "SUBFOLDER is")
            : "FILE is");
  }
  return 0;
}

int RunCopy(const Args& args) {
  const ReZididAzi::Result copied = ReZididAzi::FileTool::CopyFile2(
      ReZididAzi::String(args[0].c_str()), ReZididAzi::String(args[1].c_str()));
  std::printf("%s\n", copied.GetCodeString());
  return copied.IsOK() ? 0 : 1;
}

}  // namespace rztool
