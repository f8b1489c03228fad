// MD5: the RFC 1321 message digest through the platform's digest library.
#ifndef REZIDIDAZI_MD5_H
#define REZIDIDAZI_MD5_H

#include <ReZididAzi/Export.h>
#include <ReZididAzi/Result.h>

#include <cstddef>
#include <cstdint>

namespace ReZididAzi {

// One digest in progress, held whole by value: a copy forks the digest.
//
// The digest functions come from the platform's digest library (Cryptdll.dll
// on Windows, libcrypto.so.3 elsewhere), loaded at run time when the first
// MD5 object of the process is constructed and freed when the last one goes;
// objects are counted under a lock of their own. A library that cannot be
// loaded, or lacks one of the functions, is not looked for again until every
// object has gone; meanwhile Init returns INSTALLATION_ERROR.
//
// Use: Init, any number of Update, Final, then GetDigest; Init again starts
// over. One object is not for concurrent use; different objects are.
class REZIDIDAZI_API MD5 {
 public:
  // The context's size, and where in it the digest lies: the platform
  // library's running state, then the digest.
#if defined(_WIN32)
  static constexpr size_t kContextSize = 104;
  static constexpr size_t kDigestOffset = 88;
#else
  static constexpr size_t kContextSize = 108;
  static constexpr size_t kDigestOffset = 92;
#endif
  // The digest's length in bytes.
  static constexpr size_t kDigestSize = 16;

  // Takes a reference on the library. The context starts zeroed.
  MD5();
  // Copies the context, then takes a reference.
  MD5(const MD5& other);
  virtual ~MD5();
  // Copies the context; references are unchanged.
  MD5& operator=(const MD5& other);

  // Starts a digest: OK, or INSTALLATION_ERROR (context untouched) when the
  // library's functions are not available.
  Result Init();
  // Absorbs `length` bytes. Without the library it does nothing.
  void Update(const unsigned char* data, uint32_t length);
  // Pads, and writes the digest. Without the library it does nothing.
  void Final();
  // The 16 digest bytes in RFC 1321 order, inside this object: whatever the
  // last Final wrote (zeros before the first).
  const unsigned char* GetDigest() const;

 private:
  alignas(uint32_t) unsigned char mContext[kContextSize];
};

}  // namespace ReZididAzi

#endif
