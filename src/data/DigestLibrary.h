// The platform's MD5 functions, from its digest library loaded at run time.
#ifndef REZIDIDAZI_SRC_DATA_DIGESTLIBRARY_H
#define REZIDIDAZI_SRC_DATA_DIGESTLIBRARY_H

#include <cstdint>

namespace ReZididAzi::detail {

// Holds the library with all three of its functions, or nothing. A context
// is MD5::kContextSize bytes, the digest at MD5::kDigestOffset.
class DigestLibrary {
 public:
  DigestLibrary() = default;
  ~DigestLibrary();
  DigestLibrary(const DigestLibrary&) = delete;
  DigestLibrary& operator=(const DigestLibrary&) = delete;

  // Loads the library and looks up its finishing, starting and absorbing
  // functions, in that order; when one is missing, frees it again.
  bool Load();
  // Drops the functions and frees the library.
  void Free();
  bool IsLoaded() const {
    return mLibrary != nullptr;
  }

  // Only while loaded.
  void Init(void* context) const;
  void Update(void* context, const unsigned char* data, uint32_t length) const;
  void Final(void* context) const;

 private:
  void* mLibrary = nullptr;
  void* mInit = nullptr;
  void* mUpdate = nullptr;
  void* mFinal = nullptr;
};

}  // namespace ReZididAzi::detail

#endif
