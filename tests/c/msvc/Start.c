/* The program's entry for the MSVC ABI without MSVC's runtime library: the
 * arguments from msvcrt.dll, then main, then exit, which flushes stdout. */
#include <stdlib.h>

typedef struct {
  int newMode;
} StartupInfo;

__declspec(dllimport) int __cdecl __getmainargs(int* argc, char*** argv, char*** environment,
                                                int expandWildcards, StartupInfo* info);

int main(int argc, char** argv);

void __cdecl mainCRTStartup(void) {
  int argc = 0;
  char** argv = 0;
  char** environment = 0;
  StartupInfo info = {0};
  __getmainargs(&argc, &argv, &environment, 0, &info);
  exit(main(argc, argv));
}
