/*
 * Computes a digest in mContext through the shared library, to which each object holds one
 * reference for life. Call Init, then Update for each piece, then Final before GetDigest.
 */
#include <ReZididAzi/MD5.h>

#include <cstring>

#include "data/Md5Library.h"

namespace ReZididAzi {

using detail::gMd5Library;

// A zeroed context keeps Update and Final within bounds even before Init.
MD5::MD5() : mContext{} {
  gMd5Library.Acquire();
}

MD5::MD5(const MD5& other) {
  std::memcpy(mContext, other.mContext, sizeof mContext);
  // The copy's destructor releases a reference too, so it must take its own.
  gMd5Library.Acquire();
}

MD5::~MD5() {
  gMd5Library.Release();
}

MD5& MD5::operator=(const MD5& other) {
  if (this != &other) std::memcpy(mContext, other.mContext, sizeof mContext);
  return *this;
}

Result MD5::Init() {
  const detail::DigestLibrary& library = gMd5Library.Functions();
  if (!library.IsLoaded()) return Result(INSTALLATION_ERROR);
  library.Init(mContext);
  return Result(OK);
}

void MD5::Update(const unsigned char* data, uint32_t length) {
  const detail::DigestLibrary& library = gMd5Library.Functions();
  // Unlike Init, this reports nothing when the library is not loaded; the context just stays
  // unchanged.
  if (library.IsLoaded() && length != 0) library.Update(mContext, data, length);
}

void MD5::Final() {
  const detail::DigestLibrary& library = gMd5Library.Functions();
  if (library.IsLoaded()) library.Final(mContext);
}

const unsigned char* MD5::GetDigest() const {
  return mContext + kDigestOffset;
}

}  // namespace ReZididAzi
