// MD5 for C.
#include <ReZididAzi/MD5.h>
#include <ReZididAzi/c/MD5.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "c/Handles.h"

namespace ReZididAzi::capi {
namespace {

// Computes MD5 digests for C, either in steps on a handle or in one call on a local MD5. The steps
// run init, then any number of updates, then final; `started` carries that order from call to
// call, and a step out of order gets STATE_ERROR. Both ways share UpdateAll and CheckDigest.
struct Md5Box {
  static constexpr Family kFamily = Family::Md5;
  MD5 md5;
  // A digest is started: Init succeeded and Final has not come yet. Without
  // it, Update and Final would work on a context that holds no digest.
  bool started = false;
};

// The C++ Update takes 32-bit lengths.
void UpdateAll(MD5& md5, const void* data, size_t length) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  // A length of 0 makes no Update call, so the data pointer is not read then.
  while (length != 0) {
    // The cap fits in 32 bits. A length of 0x140000000 (5 GiB) goes in as pieces of 2, 2 and 1
    // GiB.
    const size_t piece = std::min<size_t>(length, 0x80000000u);
    md5.Update(bytes, static_cast<uint32_t>(piece));
    bytes += piece;
    length -= piece;
  }
}

rz_result CheckDigest(const char* function, const unsigned char* digest, size_t size) {
  if (digest == nullptr) return Mistake(INVALID_ARGUMENT, function, "the digest is null");
  // A larger buffer is accepted; only the first kDigestSize bytes of it are written.
  if (size < MD5::kDigestSize) {
    return Mistake(BUFFER_TOO_SMALL, function, "the digest takes 16 bytes");
  }
  return OK;
}

}  // namespace
}  // namespace ReZididAzi::capi

using namespace ReZididAzi;
using namespace ReZididAzi::capi;

extern "C" {

rz_result RZ_CALL rz_md5_create(rz_md5** md5) {
  static const char kFunction[] = "rz_md5_create";
  return Guard(kFunction, [&] {
    if (const rz_result code = CheckOut(kFunction, md5); code != OK) return code;
    return Publish(kFunction, std::make_unique<Md5Box>(), md5);
  });
}

rz_result RZ_CALL rz_md5_free(rz_md5* md5) {
  return Guard("rz_md5_free", [&] { return FreeHandle<Md5Box>("rz_md5_free", md5); });
}

rz_result RZ_CALL rz_md5_init(rz_md5* md5) {
  return Guard("rz_md5_init", [&] {
    return WithHandle<Md5Box>("rz_md5_init", md5, [](Md5Box& box) {
      const Result result = box.md5.Init();
      // Follows the latest Init, so a failed one also ends a digest that was under way, and
      // updates are refused until an Init succeeds.
      box.started = result.IsOK();
      return Record(result);
    });
  });
}

rz_result RZ_CALL rz_md5_update(rz_md5* md5, const void* data, size_t length) {
  static const char kFunction[] = "rz_md5_update";
  return Guard(kFunction, [&] {
    return WithHandle<Md5Box>(kFunction, md5, [&](Md5Box& box) {
      if (const rz_result code = CheckBuffer(kFunction, "data", data, length); code != OK) {
        return code;
      }
      if (!box.started) return Mistake(STATE_ERROR, kFunction, "no digest is started");
      UpdateAll(box.md5, data, length);
      return Record(Result(OK));
    });
  });
}

rz_result RZ_CALL rz_md5_final(rz_md5* md5, unsigned char* digest, size_t size) {
  static const char kFunction[] = "rz_md5_final";
  return Guard(kFunction, [&] {
    return WithHandle<Md5Box>(kFunction, md5, [&](Md5Box& box) {
      // Checked before Final, so a null or too small buffer leaves the digest started and the
      // caller can ask again with a better one.
      if (const rz_result code = CheckDigest(kFunction, digest, size); code != OK) return code;
      if (!box.started) return Mistake(STATE_ERROR, kFunction, "no digest is started");
      box.md5.Final();
      // From here a second final, or an update, gets STATE_ERROR until the next init.
      box.started = false;
      std::memcpy(digest, box.md5.GetDigest(), MD5::kDigestSize);
      return Record(Result(OK));
    });
  });
}

rz_result RZ_CALL rz_md5_digest(const void* data, size_t length, unsigned char* digest,
                                size_t size) {
  static const char kFunction[] = "rz_md5_digest";
  return Guard(kFunction, [&] {
    if (const rz_result code = CheckBuffer(kFunction, "data", data, length); code != OK) {
      return code;
    }
    if (const rz_result code = CheckDigest(kFunction, digest, size); code != OK) return code;
    MD5 md5;
    const Result started = md5.Init();
    // Leaves before any data is read; the caller's digest buffer stays as it was.
    if (!started.IsOK()) return Record(started);
    UpdateAll(md5, data, length);
    md5.Final();
    std::memcpy(digest, md5.GetDigest(), MD5::kDigestSize);
    return Record(Result(OK));
  });
}
}
