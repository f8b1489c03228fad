// The platform's digest library: where its MD5 functions are, and how they
// are called.
#ifndef REZIDIDAZI_SRC_PLATFORM_DIGESTFUNCTIONS_H
#define REZIDIDAZI_SRC_PLATFORM_DIGESTFUNCTIONS_H

#include <cstdint>

namespace ReZididAzi::platform {

// The names of the three functions in the library.
struct DigestFunctionNames {
  const char* init;
  const char* update;
  const char* final;
};
extern const DigestFunctionNames kDigestFunctionNames;

// Loads the library from its one place; null when it cannot.
void* OpenDigestLibrary();
// A function of the loaded library by name, or null.
void* FindDigestFunction(void* library, const char* name);
void CloseDigestLibrary(void* library);

// Calls through functions found above. A context is MD5::kContextSize bytes:
// the library's running state, then the 16 digest bytes at
// MD5::kDigestOffset, where the finishing function leaves the digest.
void CallDigestInit(void* function, void* context);
void CallDigestUpdate(void* function, void* context, const unsigned char* data, uint32_t length);
void CallDigestFinal(void* function, void* context);

}  // namespace ReZididAzi::platform

#endif
