/* The few stdio functions the C test uses, as msvcrt.dll exports them: no
 * MSVC runtime headers exist on this machine. */
#ifndef RZ_MSVC_STDIO_H
#define RZ_MSVC_STDIO_H

typedef struct _iobuf FILE;

__declspec(dllimport) int __cdecl printf(const char* format, ...);
__declspec(dllimport) int __cdecl sprintf(char* buffer, const char* format, ...);
__declspec(dllimport) int __cdecl puts(const char* text);
__declspec(dllimport) FILE* __cdecl fopen(const char* path, const char* mode);
__declspec(dllimport) char* __cdecl fgets(char* text, int size, FILE* file);
__declspec(dllimport) int __cdecl fputs(const char* text, FILE* file);
__declspec(dllimport) int __cdecl fclose(FILE* file);

#endif
