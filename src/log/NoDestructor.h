// Process-wide state that the exit clean-up must not destroy.
#ifndef REZIDIDAZI_SRC_LOG_NODESTRUCTOR_H
#define REZIDIDAZI_SRC_LOG_NODESTRUCTOR_H

#include <new>
#include <utility>

namespace ReZididAzi::detail {

// Holds a T that is constructed in place and never destroyed, so that it
// stays usable by whatever runs during the exit clean-up.
template <typename T>
class NoDestructor {
 public:
  template <typename... Args>
  explicit NoDestructor(Args&&... args) {
    new (mStorage) T(std::forward<Args>(args)...);
  }
  NoDestructor(const NoDestructor&) = delete;
  NoDestructor& operator=(const NoDestructor&) = delete;

  T& operator*() {
    return *std::launder(reinterpret_cast<T*>(mStorage));
  }
  T* operator->() {
    return &**this;
  }

 private:
  alignas(T) unsigned char mStorage[sizeof(T)];
};

}  // namespace ReZididAzi::detail

#endif
