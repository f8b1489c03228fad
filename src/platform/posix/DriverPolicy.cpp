/*
 * Answers whether policies allow driver installation by evaluating what SystemPolicyFiles returns.
 */
#include <ReZididAzi/OSInformation.h>

#include "platform/posix/PolicyFiles.h"

namespace ReZididAzi {

bool OSInformation::IsPoliciesAllowDriverInstallation() {
  return platform::PoliciesAllowDriverInstallation(platform::SystemPolicyFiles());
}

}  // namespace ReZididAzi
