// What the benchmark's copy of the sink table needs of the library module.
#include "log/LibraryModule.h"

namespace ReZididAzi::detail {

// This copy of the table serves only the benchmark, which is attached for
// its whole run.
bool IsLibraryAttached() {
  return true;
}

}  // namespace ReZididAzi::detail
