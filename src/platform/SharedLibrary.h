// A shared library loaded at run time, closed with its owner.
#ifndef REZIDIDAZI_SRC_PLATFORM_SHAREDLIBRARY_H
#define REZIDIDAZI_SRC_PLATFORM_SHAREDLIBRARY_H

#include <string>

namespace ReZididAzi::platform {

class SharedLibrary {
 public:
  // Whether the library's symbols also serve libraries loaded later.
  enum class Scope { Local, Global };

  SharedLibrary() = default;
  ~SharedLibrary();
  SharedLibrary(SharedLibrary&& other) noexcept;
  SharedLibrary& operator=(SharedLibrary&& other) noexcept;
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Loads exactly `path` (never a search), binding every symbol now. Closes
  // what this object held first. False with the loader's text in `error`.
  bool Open(const std::string& path, Scope scope, std::string& error);
  bool IsOpen() const;
  // The address of an exported symbol, or null with the loader's text.
  void* Symbol(const char* name, std::string& error) const;
  // Whether `address` lies inside this library's own image.
  bool Contains(const void* address) const;
  // Closes the library. False with the loader's text when it refused; the
  // object then still holds the library.
  bool Close(std::string& error);

 private:
  void* mHandle = nullptr;
};

}  // namespace ReZididAzi::platform

#endif
