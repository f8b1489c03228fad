#include "data/Md5Library.h"

namespace ReZididAzi::detail {

// The outcome of the wait is not consulted: the count must move either way.
void Md5Library::Acquire() {
  const LockScope hold(mMutex);
  if (++mCount == 1) mLibrary.Load();
}

void Md5Library::Release() {
  const LockScope hold(mMutex);
  if (--mCount == 0) mLibrary.Free();
}

}  // namespace ReZididAzi::detail
