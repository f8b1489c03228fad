// CreateBF, Encode, Decode and DeleteBF over the process-wide table.
#include <ReZididAzi/Blowfish.h>

#include <memory>

#include "data/BlowfishTable.h"

using ReZididAzi::detail::gBlowfishTable;

extern "C" {

int CreateBF(const char* password) {
  // Keyed (perhaps at the prompt) before the table is held.
  return gBlowfishTable.Add(std::make_unique<Blowfish>(password));
}

void Encode(int handle, void* data, uint32_t length) {
  gBlowfishTable.Encode(handle, data, length);
}

void Decode(int handle, void* data, uint32_t length) {
  gBlowfishTable.Decode(handle, data, length);
}

void DeleteBF(int handle) {
  gBlowfishTable.Remove(handle);
}

}  // extern "C"
