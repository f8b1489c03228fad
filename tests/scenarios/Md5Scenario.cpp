// A fresh process for MD5's digest library: when it is loaded and freed, and
// what Init reports while it cannot be found.
//   md5_scenario reload   (with a libcrypto.so.3 that can be unloaded)
//   md5_scenario unavailable PLACED REAL   (PLACED: the libcrypto.so.3 that the
//     loader finds first, replaced by a link to REAL halfway through)
#include <ReZididAzi/MD5.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "Md5ScenarioChecks.h"

namespace {

using ReZididAzi::MD5;
using rztest::Expect;
using rztest::IsInstallationError;

bool CryptoMapped() {
  void* const handle = ::dlopen("libcrypto.so.3", RTLD_LAZY | RTLD_NOLOAD);
  if (handle != nullptr) ::dlclose(handle);
  return handle != nullptr;
}

bool DigestsAbc(MD5& md5) {
  static const unsigned char kAbc[16] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                         0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
  if (!md5.Init().IsOK()) return false;
  md5.Update(reinterpret_cast<const unsigned char*>("abc"), 3);
  md5.Final();
  return std::memcmp(md5.GetDigest(), kAbc, sizeof kAbc) == 0;
}

void Reload() {
  Expect(!CryptoMapped(), "nothing loaded before the first object");
  {
    MD5 first;
    Expect(CryptoMapped(), "the first object loads the library");
    {
      MD5 copy(first);
      MD5 assigned;
      assigned = copy;
      Expect(assigned.Init().IsOK(), "every object starts a digest");
    }
    Expect(CryptoMapped(), "still loaded while one object lives");
    Expect(first.Init().IsOK(), "so does the remaining one");
  }
  Expect(!CryptoMapped(), "freed when the last object goes");
  MD5 again;
  Expect(CryptoMapped(), "a new object loads it again");
  Expect(again.Init().IsOK(), "and starts a digest");
}

void Unavailable(const std::string& placed, const std::string& real) {
  {
    MD5 first;
    Expect(IsInstallationError(first), "INSTALLATION_ERROR without the library");
    MD5 copy(first);
    Expect(IsInstallationError(copy), "INSTALLATION_ERROR on a copy");
    std::filesystem::remove(placed);
    std::filesystem::create_symlink(real, placed);
    MD5 later;
    Expect(IsInstallationError(later), "not looked for again while objects live");
    Expect(IsInstallationError(first), "still INSTALLATION_ERROR on the first");
  }
  MD5 fresh;
  Expect(DigestsAbc(fresh), "found once every object had gone");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "reload") {
    Reload();
  } else if (mode == "unavailable" && argc == 4) {
    Unavailable(argv[2], argv[3]);
  } else {
    std::fprintf(stderr, "usage: md5_scenario reload | unavailable PLACED REAL\n");
    return 2;
  }
  return rztest::ScenarioExitCode();
}
