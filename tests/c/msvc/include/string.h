/* The string functions the C test uses, from msvcrt.dll. */
#ifndef RZ_MSVC_STRING_H
#define RZ_MSVC_STRING_H

#include <stddef.h>

/* Declares the functions as cdecl imports, so calls bind to the DLL's exports without any C
   runtime header, and only size_t comes from stddef.h. C symbol names carry no types, so the
   linker cannot notice a signature here that differs from the exported one. */
__declspec(dllimport) void* __cdecl memcpy(void* target, const void* source, size_t size);
__declspec(dllimport) void* __cdecl memset(void* target, int value, size_t size);
__declspec(dllimport) int __cdecl memcmp(const void* left, const void* right, size_t size);
__declspec(dllimport) size_t __cdecl strlen(const char* text);
__declspec(dllimport) int __cdecl strcmp(const char* left, const char* right);
__declspec(dllimport) int __cdecl strncmp(const char* left, const char* right, size_t size);
__declspec(dllimport) char* __cdecl strstr(const char* text, const char* part);
__declspec(dllimport) char* __cdecl strcat(char* target, const char* source);
__declspec(dllimport) char* __cdecl strcpy(char* target, const char* source);

#endif
