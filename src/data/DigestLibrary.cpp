/*
 * Opens the platform's digest library and passes calls on through the function pointers Load
 * found; a non-null mLibrary outside Load means that all three are set.
 */
#include "data/DigestLibrary.h"

#include "platform/DigestFunctions.h"

namespace ReZididAzi::detail {

using platform::kDigestFunctionNames;

DigestLibrary::~DigestLibrary() {
  Free();
}

bool DigestLibrary::Load() {
  if (IsLoaded()) return true;
  mLibrary = platform::OpenDigestLibrary();
  if (mLibrary == nullptr) return false;
  mFinal = platform::FindDigestFunction(mLibrary, kDigestFunctionNames.final);
  mInit = platform::FindDigestFunction(mLibrary, kDigestFunctionNames.init);
  mUpdate = platform::FindDigestFunction(mLibrary, kDigestFunctionNames.update);
  // mLibrary is already set here, so without Free a partial load would pass for a complete one in
  // IsLoaded.
  if (mFinal == nullptr || mInit == nullptr || mUpdate == nullptr) {
    Free();
    return false;
  }
  return true;
}

// May be called repeatedly: mLibrary is null after the first call, so the destructor closes
// nothing twice.
void DigestLibrary::Free() {
  mInit = mUpdate = mFinal = nullptr;
  if (mLibrary != nullptr) platform::CloseDigestLibrary(mLibrary);
  mLibrary = nullptr;
}

void DigestLibrary::Init(void* context) const {
  platform::CallDigestInit(mInit, context);
}

void DigestLibrary::Update(void* context, const unsigned char* data, uint32_t length) const {
  platform::CallDigestUpdate(mUpdate, context, data, length);
}

void DigestLibrary::Final(void* context) const {
  platform::CallDigestFinal(mFinal, context);
}

}  // namespace ReZididAzi::detail
