#include "platform/DigestFunctions.h"

#include <ReZididAzi/MD5.h>
#include <dlfcn.h>

// Only the context type and the prototypes: libcrypto is loaded at run time.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>

namespace ReZididAzi::platform {
namespace {

static_assert(sizeof(MD5_CTX) == MD5::kDigestOffset, "the digest follows libcrypto's state");
static_assert(MD5::kContextSize == MD5::kDigestOffset + MD5_DIGEST_LENGTH);
static_assert(alignof(MD5_CTX) <= alignof(uint32_t));

MD5_CTX* State(void* context) {
  return static_cast<MD5_CTX*>(context);
}

}  // namespace

const DigestFunctionNames kDigestFunctionNames = {"MD5_Init", "MD5_Update", "MD5_Final"};

void* OpenDigestLibrary() {
  // The system's crypto library, by its soname, as the loader finds it.
  return ::dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
}

void* FindDigestFunction(void* library, const char* name) {
  return ::dlsym(library, name);
}

void CloseDigestLibrary(void* library) {
  ::dlclose(library);
}

void CallDigestInit(void* function, void* context) {
  reinterpret_cast<decltype(&::MD5_Init)>(function)(State(context));
}

void CallDigestUpdate(void* function, void* context, const unsigned char* data, uint32_t length) {
  reinterpret_cast<decltype(&::MD5_Update)>(function)(State(context), data, length);
}

void CallDigestFinal(void* function, void* context) {
  unsigned char* const digest = static_cast<unsigned char*>(context) + MD5::kDigestOffset;
  reinterpret_cast<decltype(&::MD5_Final)>(function)(digest, State(context));
}

}  // namespace ReZididAzi::platform
