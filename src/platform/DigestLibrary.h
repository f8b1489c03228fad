// The platform's MD5 functions, from its digest library loaded at run time.
#ifndef REZIDIDAZI_SRC_PLATFORM_DIGESTLIBRARY_H
#define REZIDIDAZI_SRC_PLATFORM_DIGESTLIBRARY_H

#include <cstdint>

namespace ReZididAzi::platform {

// A context is MD5::kContextSize bytes: the library's running state, then the
// 16 digest bytes at MD5::kDigestOffset.
class DigestLibrary {
 public:
  DigestLibrary() = default;
  ~DigestLibrary();
  DigestLibrary(const DigestLibrary&) = delete;
  DigestLibrary& operator=(const DigestLibrary&) = delete;

  // Loads the library and finds its three functions: all of them, or nothing
  // is held. Only when not loaded.
  bool Load();
  // Drops the functions and frees the library.
  void Free();
  bool IsLoaded() const {
    return mHandle != nullptr;
  }

  // Only while loaded.
  void Init(void* context) const;
  void Update(void* context, const unsigned char* data, uint32_t length) const;
  void Final(void* context) const;

 private:
  void* mHandle = nullptr;
  void* mInit = nullptr;
  void* mUpdate = nullptr;
  void* mFinal = nullptr;
};

}  // namespace ReZididAzi::platform

#endif
