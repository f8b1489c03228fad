// Where Windows keeps the three driver-signing policies, and how each
// registry value reads as a policy value:
//   0: current user, "Software\Policies\Microsoft\Windows NT\Driver Signing",
//      "BehaviorOnFailedVerify";
//   1: local machine, "Software\Microsoft\Driver Signing", "Policy";
//   2: current user, "Software\Microsoft\Driver Signing", "Policy".
#ifndef REZIDIDAZI_SRC_PLATFORM_WINDOWS_POLICYKEYS_H
#define REZIDIDAZI_SRC_PLATFORM_WINDOWS_POLICYKEYS_H

#include <windows.h>

#include <array>
#include <string>

#include "platform/DriverPolicy.h"

namespace ReZididAzi::platform {

struct PolicyKey {
  HKEY hive;
  std::string key;
  std::string value;
};

// The three policy values, in index order.
using PolicyKeys = std::array<PolicyKey, os::kPolicyCount>;

PolicyKeys SystemPolicyKeys();

// Policy value `index`, read as 32 bits over an initial 1: a missing key is
// kSourceMissing, one that cannot be opened kSourceUnopenable with its
// error; a missing value kValueMissing, a longer one kValueTooLong, another
// failure kReadFailed; a type other than REG_BINARY and REG_DWORD
// kWrongType. A REG_BINARY value of fewer than 4 bytes replaces only the
// low-order bytes of the 1.
os::PolicyRead ReadPolicyKey(const PolicyKeys& keys, int index);

// The driver-policy walk over `keys`.
bool PoliciesAllowDriverInstallation(const PolicyKeys& keys);

}  // namespace ReZididAzi::platform

#endif
