// Where Linux keeps the three driver policies, and how each file reads as a
// policy value. Index 0: "/proc/sys/kernel/modules_disabled" ("1" refuses);
// index 1: "/sys/module/module/parameters/sig_enforce" ("Y" refuses);
// index 2: the active (bracketed) mode of "/sys/kernel/security/lockdown"
// ("integrity" or "confidentiality" refuses). A value that allows reads as 0.
#ifndef REZIDIDAZI_SRC_PLATFORM_POSIX_POLICYFILES_H
#define REZIDIDAZI_SRC_PLATFORM_POSIX_POLICYFILES_H

#include <array>
#include <string>

#include "platform/DriverPolicy.h"

namespace ReZididAzi::platform {

// The three policy files, in index order.
using PolicyFiles = std::array<std::string, os::kPolicyCount>;

PolicyFiles SystemPolicyFiles();

// Policy value `index` from its file: a missing file is kSourceMissing, one
// that cannot be opened or read kSourceUnopenable with errno, content that
// is not a policy of that file kWrongType.
os::PolicyRead ReadPolicyFile(const PolicyFiles& files, int index);

// The driver-policy walk over `files`.
bool PoliciesAllowDriverInstallation(const PolicyFiles& files);

}  // namespace ReZididAzi::platform

#endif
