// A stand-in libcrypto.so.3 whose MD5 functions digest nothing. Unlike the
// real one it can be unloaded, which shows when MD5 frees its library; built
// without MD5_Final it shows a library that lacks a function.
extern "C" {
__attribute__((visibility("default"))) int MD5_Init(void*) {
  return 1;
}
__attribute__((visibility("default"))) int MD5_Update(void*, const void*, unsigned long) {
  return 1;
}
#if !defined(RZ_STUB_WITHOUT_FINAL)
__attribute__((visibility("default"))) int MD5_Final(unsigned char*, void*) {
  return 1;
}
#endif
}
