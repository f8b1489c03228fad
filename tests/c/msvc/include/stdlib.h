/* The stdlib functions the C test and its start use, from msvcrt.dll. */
#ifndef RZ_MSVC_STDLIB_H
#define RZ_MSVC_STDLIB_H

__declspec(dllimport) void __cdecl exit(int code);

#endif
