// While an object of this class lives, the constructing thread converts
// between narrow and wide text as UTF-8, whatever the process's locale; the
// process's locale and the other threads are left as they are. The log4cxx
// binding holds one while log4cxx configures and opens its files, since
// log4cxx turns file names into bytes through the thread's locale.
#ifndef REZIDIDAZI_SRC_PLATFORM_UTF8THREADLOCALE_H
#define REZIDIDAZI_SRC_PLATFORM_UTF8THREADLOCALE_H

namespace ReZididAzi {
namespace platform {

class Utf8ThreadLocale {
 public:
  Utf8ThreadLocale();
  ~Utf8ThreadLocale();
  Utf8ThreadLocale(const Utf8ThreadLocale&) = delete;
  Utf8ThreadLocale& operator=(const Utf8ThreadLocale&) = delete;

 private:
  // The platform's locale handles, opaque here; null when nothing changed.
  void* mLocale = nullptr;
  void* mPrevious = nullptr;
};

}  // namespace platform
}  // namespace ReZididAzi

#endif
