// A stand-in libcrypto.so.3 whose MD5 functions digest nothing. Unlike the
// real one it can be unloaded, which shows when MD5 frees its library; built
// without MD5_Final it shows a library that lacks a function.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>

#define RZ_STUB_EXPORT __attribute__((visibility("default")))

extern "C" {
RZ_STUB_EXPORT int MD5_Init(MD5_CTX*) {
  return 1;
}
RZ_STUB_EXPORT int MD5_Update(MD5_CTX*, const void*, size_t) {
  return 1;
}
#if !defined(RZ_STUB_WITHOUT_FINAL)
RZ_STUB_EXPORT int MD5_Final(unsigned char*, MD5_CTX*) {
  return 1;
}
#endif
}
