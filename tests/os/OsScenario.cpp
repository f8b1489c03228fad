// Prints the version names as a fresh process sees them, one "key=value"
// line each. "uname26" first switches to the UNAME26 personality, under
// which uname reports a 2.6 release; exit status 77 when that is refused.
#include <ReZididAzi/OSInformation.h>
#include <sys/personality.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  using ReZididAzi::OSInformation;
  if (argc != 2) return 2;
  if (std::strcmp(argv[1], "uname26") == 0 && personality(PER_LINUX | UNAME26) == -1) return 77;
  std::printf("real=%s\n",
              OSInformation::GetWindowsVersion(OSInformation::VERSION_TYPE_REAL).c_str());
  std::printf("perceived=%s\n",
              OSInformation::GetWindowsVersion(OSInformation::VERSION_TYPE_PERCEIVED).c_str());
  std::printf("combined=%s\n", OSInformation::GetWindowsVersion().c_str());
  return 0;
}
