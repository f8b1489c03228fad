// The platform's digest library, shared by reference count among MD5 objects.
#ifndef REZIDIDAZI_SRC_DATA_MD5LIBRARY_H
#define REZIDIDAZI_SRC_DATA_MD5LIBRARY_H

#include <ReZididAzi/Mutex.h>

#include <cstdint>

#include "data/DigestLibrary.h"

namespace ReZididAzi::detail {

// The count and the library change only under the lock, which is never held
// together with another. The first reference loads the library; a failed
// load is not retried until the count has been back at zero. The last
// reference frees it.
class Md5Library {
 public:
  Md5Library() = default;
  Md5Library(const Md5Library&) = delete;
  Md5Library& operator=(const Md5Library&) = delete;

  void Acquire();
  void Release();

  // Read without the lock: they do not change while the caller holds a
  // reference.
  const DigestLibrary& Functions() const {
    return mLibrary;
  }

 private:
  Mutex mMutex;
  int32_t mCount = 0;
  DigestLibrary mLibrary;
};

// The library's one instance, among its process-wide objects.
extern Md5Library gMd5Library;

}  // namespace ReZididAzi::detail

#endif
