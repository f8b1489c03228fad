/*
 * Computes MD5 with functions looked up in the system's libcrypto. Load fills three function
 * pointers, which Init, Update and Final cast back to their prototypes and call unchecked, so
 * these need a successful Load first and no Free since.
 */
#include "platform/DigestLibrary.h"

#include <ReZididAzi/MD5.h>
#include <dlfcn.h>

// Only the context type and the prototypes: libcrypto is loaded at run time.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>

namespace ReZididAzi::platform {
namespace {

constexpr const char* kLibrary = "libcrypto.so.3";

static_assert(sizeof(MD5_CTX) == MD5::kDigestOffset, "the digest follows libcrypto's state");
static_assert(MD5::kContextSize == MD5::kDigestOffset + MD5_DIGEST_LENGTH);
static_assert(alignof(MD5_CTX) <= alignof(uint32_t));

MD5_CTX* State(void* context) {
  return static_cast<MD5_CTX*>(context);
}

}  // namespace

DigestLibrary::~DigestLibrary() {
  Free();
}

bool DigestLibrary::Load() {
  if (IsLoaded()) return true;
  void* const handle = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return false;
  mFinal = ::dlsym(handle, "MD5_Final");
  mInit = ::dlsym(handle, "MD5_Init");
  mUpdate = ::dlsym(handle, "MD5_Update");
  // Stored before the check, so that Free can close the library when a symbol is missing.
  mHandle = handle;
  if (mFinal == nullptr || mInit == nullptr || mUpdate == nullptr) {
    Free();
    return false;
  }
  return true;
}

// May be repeated, or run with nothing loaded: a null handle skips dlclose.
void DigestLibrary::Free() {
  mInit = mUpdate = mFinal = nullptr;
  if (mHandle != nullptr) ::dlclose(mHandle);
  mHandle = nullptr;
}

void DigestLibrary::Init(void* context) const {
  reinterpret_cast<decltype(&::MD5_Init)>(mInit)(State(context));
}

void DigestLibrary::Update(void* context, const unsigned char* data, uint32_t length) const {
  reinterpret_cast<decltype(&::MD5_Update)>(mUpdate)(State(context), data, length);
}

void DigestLibrary::Final(void* context) const {
  // The digest lands in the caller's own block, right behind the MD5_CTX at its start.
  unsigned char* const digest = static_cast<unsigned char*>(context) + MD5::kDigestOffset;
  reinterpret_cast<decltype(&::MD5_Final)>(mFinal)(digest, State(context));
}

}  // namespace ReZididAzi::platform
