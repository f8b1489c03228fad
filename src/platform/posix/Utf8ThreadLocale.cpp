// The UTF-8 window of one thread: a C.UTF-8 character type over the
// thread's current locale, installed with uselocale.
#include "platform/Utf8ThreadLocale.h"

#include <locale.h>

namespace ReZididAzi {
namespace platform {

Utf8ThreadLocale::Utf8ThreadLocale() {
  const locale_t current = duplocale(uselocale(locale_t{}));
  if (current == locale_t{}) return;
  // newlocale takes over `current` on success only.
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", current);
  if (utf8 == locale_t{}) {
    freelocale(current);
    return;
  }
  mLocale = utf8;
  mPrevious = uselocale(utf8);
}

Utf8ThreadLocale::~Utf8ThreadLocale() {
  if (mLocale == nullptr) return;
  uselocale(static_cast<locale_t>(mPrevious));
  freelocale(static_cast<locale_t>(mLocale));
}

}  // namespace platform
}  // namespace ReZididAzi
