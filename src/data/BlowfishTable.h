// The process-wide table of Blowfish ciphers behind CreateBF and its kin.
#ifndef REZIDIDAZI_SRC_DATA_BLOWFISHTABLE_H
#define REZIDIDAZI_SRC_DATA_BLOWFISHTABLE_H

#include <ReZididAzi/Blowfish.h>

#include <map>
#include <memory>
#include <shared_mutex>

namespace ReZididAzi::detail {

// Owns ciphers under int handles. A new handle is the first one from the
// counter on that is not in use, wrapping from the largest int to 0; the
// counter then moves past it. Ciphers are used under a shared hold, so
// several threads may encipher at once; adding and removing hold the table
// alone. Ciphers left at destruction are destroyed (their keys reset).
class BlowfishTable {
 public:
  explicit BlowfishTable(int next = 0) : mNext(next) {}
  BlowfishTable(const BlowfishTable&) = delete;
  BlowfishTable& operator=(const BlowfishTable&) = delete;

  // Stores `cipher`; returns its handle. Out of memory leaves the table as
  // it was.
  int Add(std::unique_ptr<Blowfish> cipher);
  // Encrypt or Decrypt with the cipher of `handle`; false when unknown.
  bool Encode(int handle, void* data, uint32_t length) const;
  bool Decode(int handle, void* data, uint32_t length) const;
  // Destroys the cipher of `handle`; false when unknown.
  bool Remove(int handle);

 private:
  static int After(int handle);

  mutable std::shared_mutex mLock;
  std::map<int, std::unique_ptr<Blowfish>> mCiphers;
  int mNext;
};

// The library's one table, constructed first of its process-wide objects.
extern BlowfishTable gBlowfishTable;

}  // namespace ReZididAzi::detail

#endif
