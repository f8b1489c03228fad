// On Windows log4cxx keeps file names as wide text and opens them by that
// name, so no locale stands between the library's text and a file name:
// the window changes nothing.
#include "platform/Utf8ThreadLocale.h"

namespace ReZididAzi {
namespace platform {

Utf8ThreadLocale::Utf8ThreadLocale() = default;
Utf8ThreadLocale::~Utf8ThreadLocale() = default;

}  // namespace platform
}  // namespace ReZididAzi
