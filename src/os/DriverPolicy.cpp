/*
 * Answers by walking the driver policies as the platform's ReadSystemPolicy reports them.
 */
#include <ReZididAzi/OSInformation.h>

#include "platform/DriverPolicy.h"

namespace ReZididAzi {

bool OSInformation::IsPoliciesAllowDriverInstallation() {
  return os::WalkDriverPolicies(platform::ReadSystemPolicy);
}

}  // namespace ReZididAzi
