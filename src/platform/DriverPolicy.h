// The driver-signing policy walk: three policy values examined in a fixed
// order, each step logged on "ReZididAzi". The decisions and messages are
// the same on every platform; a backend supplies only how value i is read.
#ifndef REZIDIDAZI_SRC_PLATFORM_DRIVERPOLICY_H
#define REZIDIDAZI_SRC_PLATFORM_DRIVERPOLICY_H

#include <cstdint>
#include <functional>

namespace ReZididAzi::os {

// The number of policy values, examined as index 0, 1, 2.
constexpr int kPolicyCount = 3;
// The policy value that refuses unsigned drivers; every other value allows.
constexpr std::uint32_t kPolicyRefuses = 2;

// What reading one policy value gave.
enum class PolicyOutcome {
  kValue,             // `value` holds the policy
  kSourceMissing,     // where the value lives does not exist: 1 stands
  kSourceUnopenable,  // it exists but cannot be opened or read (`error`): 1 stands
  kValueMissing,      // it exists without the value: 1 stands
  kValueTooLong,      // the value does not fit 32 bits: refuse without a message
  kReadFailed,        // reading the value failed (`error`): refuse
  kWrongType,         // the value cannot be a policy: refuse
};

struct PolicyRead {
  PolicyOutcome outcome = PolicyOutcome::kSourceMissing;
  std::uint32_t value = 1;
  int error = 0;
};

// Reads policy value `index` (0, 1 or 2).
using PolicyReader = std::function<PolicyRead(int index)>;

// Whether the policies allow installing unsigned drivers. Reads the values in
// index order and stops at the first that refuses or cannot be used; one
// Logger serves every message, each written only when its level is enabled.
bool WalkDriverPolicies(const PolicyReader& read);

}  // namespace ReZididAzi::os

namespace ReZididAzi::platform {

// The backend's read of the system's own policy value `index`.
os::PolicyRead ReadSystemPolicy(int index);

}  // namespace ReZididAzi::platform

#endif
