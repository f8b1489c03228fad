#include "platform/DigestFunctions.h"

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
static_assert(sizeof(Md5Record) == MD5::kContextSize, "Cryptdll's record is the context");
static_assert(offsetof(Md5Record, digest) == MD5::kDigestOffset);

using InitFunction = void(WINAPI*)(Md5Record*);
using UpdateFunction = void(WINAPI*)(Md5Record*, const unsigned char*, unsigned int);
using FinalFunction = void(WINAPI*)(Md5Record*);

Md5Record* Record(void* context) {
  return static_cast<Md5Record*>(context);
}

}  // namespace

const DigestFunctionNames kDigestFunctionNames = {"MD5Init", "MD5Update", "MD5Final"};

void* OpenDigestLibrary() {
  // From the system folder only, never from the program's or the current one.
  return ::LoadLibraryExA("Cryptdll.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void* FindDigestFunction(void* library, const char* name) {
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name));
}

void CloseDigestLibrary(void* library) {
  ::FreeLibrary(static_cast<HMODULE>(library));
}

void CallDigestInit(void* function, void* context) {
  reinterpret_cast<InitFunction>(function)(Record(context));
}

void CallDigestUpdate(void* function, void* context, const unsigned char* data, uint32_t length) {
  reinterpret_cast<UpdateFunction>(function)(Record(context), data, length);
}

void CallDigestFinal(void* function, void* context) {
  reinterpret_cast<FinalFunction>(function)(Record(context));
}

}  // namespace ReZididAzi::platform
