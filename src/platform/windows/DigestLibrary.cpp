/*
 * Binds three MD5 functions of Cryptdll.dll at run time and forwards calls to them through untyped
 * pointers, cast back to their signatures here. Load must have succeeded before Init, Update or
 * Final, which call the stored pointers without a check; Free, which the destructor also runs,
 * makes them null again. The state of a digest lives in the caller's context, not in this object.
 */
#include "platform/DigestLibrary.h"

#include <ReZididAzi/MD5.h>
#include <windows.h>

#include <cstddef>

namespace ReZididAzi::platform {
namespace {

// Cryptdll's record: the bit count, the chaining values, the input not yet
// processed, and the digest that MD5Final writes.
struct Md5Record {
  ULONG bitCount[2];
  ULONG state[4];
  unsigned char input[64];
  unsigned char digest[16];
};
// ULONG has 4 bytes on Windows, so the record takes 8 + 16 + 64 + 16 = 104 bytes, with the digest
// at offset 88.
static_assert(sizeof(Md5Record) == MD5::kContextSize, "Cryptdll's record is the context");
static_assert(offsetof(Md5Record, digest) == MD5::kDigestOffset);

using InitFunction = void(WINAPI*)(Md5Record*);
using UpdateFunction = void(WINAPI*)(Md5Record*, const unsigned char*, unsigned int);
using FinalFunction = void(WINAPI*)(Md5Record*);

Md5Record* Record(void* context) {
  return static_cast<Md5Record*>(context);
}

void* Lookup(HMODULE module, const char* name) {
  return reinterpret_cast<void*>(::GetProcAddress(module, name));
}

}  // namespace

DigestLibrary::~DigestLibrary() {
  Free();
}

bool DigestLibrary::Load() {
  if (IsLoaded()) return true;
  // From the system folder only, never from the program's or the current one.
  const HMODULE module = ::LoadLibraryExA("Cryptdll.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module == nullptr) return false;
  mFinal = Lookup(module, "MD5Final");
  mInit = Lookup(module, "MD5Init");
  mUpdate = Lookup(module, "MD5Update");
  // Stored before the check, so that Free can release the module when a function is missing.
  mHandle = module;
  if (mFinal == nullptr || mInit == nullptr || mUpdate == nullptr) {
    Free();
    return false;
  }
  return true;
}

void DigestLibrary::Free() {
  mInit = mUpdate = mFinal = nullptr;
  if (mHandle != nullptr) ::FreeLibrary(static_cast<HMODULE>(mHandle));
  mHandle = nullptr;
}

void DigestLibrary::Init(void* context) const {
  reinterpret_cast<InitFunction>(mInit)(Record(context));
}

void DigestLibrary::Update(void* context, const unsigned char* data, uint32_t length) const {
  reinterpret_cast<UpdateFunction>(mUpdate)(Record(context), data, length);
}

void DigestLibrary::Final(void* context) const {
  reinterpret_cast<FinalFunction>(mFinal)(Record(context));
}

}  // namespace ReZididAzi::platform
