/*
 * Copies a variable's text out; an unset one leaves `value` untouched, an empty one succeeds.
 */
#include "platform/Environment.h"

#include <stdlib.h>

namespace ReZididAzi::platform {

bool ReadEnvironmentVariable(const std::string& name, std::string& value) {
  const char* found = ::getenv(name.c_str());
  if (found == nullptr) return false;
  value = found;
  return true;
}

}  // namespace ReZididAzi::platform
