// Prints the version names as a fresh process sees them, one "key=value"
// line each ("versions"). On Linux "uname26" first switches to the UNAME26
// personality, under which uname reports a 2.6 release (exit status 77 when
// that is refused); on Windows "wait" prints "waiting" and waits until the
// process is ended.
#include <ReZididAzi/OSInformation.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/personality.h>
#endif

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  using ReZididAzi::OSInformation;
  if (argc != 2) return 2;
#ifdef _WIN32
  if (std::strcmp(argv[1], "wait") == 0) {
    std::printf("waiting\n");
    std::fflush(stdout);
    Sleep(INFINITE);
  }
#else
  if (std::strcmp(argv[1], "uname26") == 0 && personality(PER_LINUX | UNAME26) == -1) return 77;
#endif
  std::printf("real=%s\n",
              OSInformation::GetWindowsVersion(OSInformation::VERSION_TYPE_REAL).c_str());
  std::printf("perceived=%s\n",
              OSInformation::GetWindowsVersion(OSInformation::VERSION_TYPE_PERCEIVED).c_str());
  std::printf("combined=%s\n", OSInformation::GetWindowsVersion().c_str());
  return 0;
}
