/*
 * Reads the driver-signing policies from the registry and lets os::WalkDriverPolicies decide from
 * them whether a driver may be installed. A table gives the hive, key and value name for each
 * index; a read opens the key with query rights alone, fetches the value and turns each kind of
 * failure into an outcome. The table is a parameter, so the same read and walk also work over keys
 * other than the system's.
 */
#include "platform/windows/PolicyKeys.h"

#include <cstdint>

namespace ReZididAzi::platform {
namespace {

using os::PolicyOutcome;
using os::PolicyRead;

// An open registry key, closed when it goes.
class RegistryKey {
 public:
  RegistryKey() = default;
  ~RegistryKey() {
    if (mKey != nullptr) ::RegCloseKey(mKey);
  }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  LSTATUS Open(HKEY hive, const std::string& path) {
    return ::RegOpenKeyExA(hive, path.c_str(), 0, KEY_QUERY_VALUE, &mKey);
  }
  HKEY Get() const {
    return mKey;
  }

 private:
  HKEY mKey = nullptr;
};

PolicyRead Outcome(PolicyOutcome outcome, LSTATUS error = ERROR_SUCCESS) {
  PolicyRead read;
  read.outcome = outcome;
  read.error = static_cast<int>(error);
  return read;
}

}  // namespace

PolicyKeys SystemPolicyKeys() {
  return {{
      {HKEY_CURRENT_USER, "Software\\Policies\\Microsoft\\Windows NT\\Driver Signing",
       "BehaviorOnFailedVerify"},
      {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Driver Signing", "Policy"},
      {HKEY_CURRENT_USER, "Software\\Microsoft\\Driver Signing", "Policy"},
  }};
}

PolicyRead ReadPolicyKey(const PolicyKeys& keys, int index) {
  // The index is not checked here: it must lie from 0 to os::kPolicyCount - 1.
  const PolicyKey& where = keys[static_cast<std::size_t>(index)];
  RegistryKey key;
  const LSTATUS opened = key.Open(where.hive, where.key);
  if (opened != ERROR_SUCCESS) {
    return Outcome(opened == ERROR_FILE_NOT_FOUND ? PolicyOutcome::kSourceMissing
                                                  : PolicyOutcome::kSourceUnopenable,
                   opened);
  }
  // In memory this is 01 00 00 00, so a one-byte binary 02 reads as 2 and an empty binary value as
  // 1.
  std::uint32_t value = 1;
  DWORD size = sizeof value;
  DWORD type = REG_NONE;
  const LSTATUS queried = ::RegQueryValueExA(key.Get(), where.value.c_str(), nullptr, &type,
                                             reinterpret_cast<BYTE*>(&value), &size);
  if (queried == ERROR_FILE_NOT_FOUND) return Outcome(PolicyOutcome::kValueMissing);
  if (queried == ERROR_MORE_DATA) return Outcome(PolicyOutcome::kValueTooLong);
  if (queried != ERROR_SUCCESS) return Outcome(PolicyOutcome::kReadFailed, queried);
  // Size is judged before type, so a long string has already ended as kValueTooLong.
  if (type != REG_BINARY && type != REG_DWORD) return Outcome(PolicyOutcome::kWrongType);
  PolicyRead read = Outcome(PolicyOutcome::kValue);
  read.value = value;
  return read;
}

PolicyRead ReadSystemPolicy(int index) {
  return ReadPolicyKey(SystemPolicyKeys(), index);
}

bool PoliciesAllowDriverInstallation(const PolicyKeys& keys) {
  return os::WalkDriverPolicies([&keys](int index) { return ReadPolicyKey(keys, index); });
}

}  // namespace ReZididAzi::platform
