// A fresh process in which the digest library cannot be loaded: every MD5
// object, copies included, reports INSTALLATION_ERROR, and Update and Final
// leave the digest as it was. Exits 0 when all of that holds.
#include <ReZididAzi/MD5.h>

#include <cstring>

#include "Md5ScenarioChecks.h"

namespace {

using ReZididAzi::MD5;
using rztest::Expect;
using rztest::IsInstallationError;

}  // namespace

int main() {
  MD5 first;
  Expect(IsInstallationError(first), "INSTALLATION_ERROR without the library");
  MD5 copy(first);
  Expect(IsInstallationError(copy), "INSTALLATION_ERROR on a copy");
  {
    MD5 more;
    Expect(IsInstallationError(more), "INSTALLATION_ERROR on every object");
  }
  const unsigned char zeros[MD5::kDigestSize] = {};
  first.Update(reinterpret_cast<const unsigned char*>("abc"), 3);
  first.Final();
  Expect(std::memcmp(first.GetDigest(), zeros, sizeof zeros) == 0, "Update and Final do nothing");
  return rztest::ScenarioExitCode();
}
