/*
 * Keeps ciphers under int handles. Encode and Decode work under the shared hold for the whole
 * call, so Remove, which needs the lock alone, cannot destroy a cipher still in use.
 */
#include "data/BlowfishTable.h"

#include <limits>
#include <mutex>

namespace ReZididAzi::detail {

int BlowfishTable::After(int handle) {
  return handle == std::numeric_limits<int>::max() ? 0 : handle + 1;
}

int BlowfishTable::Add(std::unique_ptr<Blowfish> cipher) {
  const std::unique_lock hold(mLock);
  // With mNext at the largest int and both that handle and 0 taken, the search settles on 1 and
  // mNext becomes 2.
  int handle = mNext;
  while (mCiphers.count(handle) != 0) handle = After(handle);
  mCiphers.emplace(handle, std::move(cipher));
  mNext = After(handle);
  return handle;
}

bool BlowfishTable::Encode(int handle, void* data, uint32_t length) const {
  const std::shared_lock hold(mLock);
  const auto found = mCiphers.find(handle);
  if (found == mCiphers.end()) return false;
  found->second->Encrypt(data, length);
  return true;
}

bool BlowfishTable::Decode(int handle, void* data, uint32_t length) const {
  const std::shared_lock hold(mLock);
  const auto found = mCiphers.find(handle);
  if (found == mCiphers.end()) return false;
  found->second->Decrypt(data, length, false);
  return true;
}

bool BlowfishTable::Remove(int handle) {
  // Declared before the lock, so the cipher is destroyed after the lock is released.
  std::unique_ptr<Blowfish> removed;
  const std::unique_lock hold(mLock);
  const auto found = mCiphers.find(handle);
  if (found == mCiphers.end()) return false;
  removed = std::move(found->second);
  mCiphers.erase(found);
  return true;
}

}  // namespace ReZididAzi::detail
