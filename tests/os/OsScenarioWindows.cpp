// A fresh process for the Windows OS queries. "versions" prints the version
// names, one "key=value" line each; "wait" prints "waiting" and waits until
// it is ended.
#include <ReZididAzi/OSInformation.h>
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  using ReZididAzi::OSInformation;
  if (argc != 2) return 2;
  if (std::strcmp(argv[1], "wait") == 0) {
    std::printf("waiting\n");
    std::fflush(stdout);
    Sleep(INFINITE);
    return 0;
  }
  std::printf("real=%s\n",
              OSInformation::GetWindowsVersion(OSInformation::VERSION_TYPE_REAL).c_str());
  std::printf("perceived=%s\n",
              OSInformation::GetWindowsVersion(OSInformation::VERSION_TYPE_PERCEIVED).c_str());
  std::printf("combined=%s\n", OSInformation::GetWindowsVersion().c_str());
  return 0;
}
