// A counter in a file that several processes map: read and written as two
// plain steps, so that only a lock around them keeps it exact.
#ifndef REZIDIDAZI_TESTS_LOAD_SHAREDCOUNTER_H
#define REZIDIDAZI_TESTS_LOAD_SHAREDCOUNTER_H

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <string>

namespace rztest {

class SharedCounter {
 public:
  static bool Create(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool sized = ftruncate(fd, sizeof(std::atomic<long long>)) == 0;
    close(fd);
    return sized;
  }

  static long long Read(const std::string& path) {
    SharedCounter counter(path);
    return counter.IsMapped() ? counter.Load() : -1;
  }

  explicit SharedCounter(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return;
    void* const at =
        mmap(nullptr, sizeof(std::atomic<long long>), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (at != MAP_FAILED) mValue = static_cast<std::atomic<long long>*>(at);
  }
  ~SharedCounter() {
    if (mValue != nullptr) munmap(mValue, sizeof(std::atomic<long long>));
  }
  SharedCounter(const SharedCounter&) = delete;
  SharedCounter& operator=(const SharedCounter&) = delete;

  bool IsMapped() const {
    return mValue != nullptr;
  }
  long long Load() const {
    return mValue->load(std::memory_order_relaxed);
  }
  // Not an atomic increment: a load and a store, which two holders at once
  // would make lose a count.
  void Increment() {
    mValue->store(mValue->load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  }

 private:
  std::atomic<long long>* mValue = nullptr;
};

}  // namespace rztest

#endif
