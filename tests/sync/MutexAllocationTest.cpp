// The uncontended paths of Mutex and LockScope allocate nothing. A program
// of its own: it replaces the global operator new to count allocations.
#include <ReZididAzi/Mutex.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* Allocate(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace {

using ReZididAzi::LockScope;
using ReZididAzi::Mutex;

// Counts the allocations of what runs while it lives.
class AllocationCount {
 public:
  AllocationCount() {
    gAllocations = 0;
    gCounting = true;
  }
  ~AllocationCount() {
    gCounting = false;
  }
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;

  long Stop() {
    gCounting = false;
    return gAllocations.load();
  }
};

// Every uncontended path, each result checked only after counting stopped.
long AllocationsOfUncontendedUse(Mutex& mutex) {
  bool ok = true;
  AllocationCount count;
  for (int round = 0; round < 100; ++round) {
    ok &= mutex.Wait().IsOK();
    ok &= !mutex.Release();
    ok &= mutex.Wait_ms(0).IsOK();
    ok &= !mutex.Release();
    ok &= mutex.Wait_ms(250).IsOK();
    ok &= !mutex.Release();
    ok &= mutex.Wait_ms(0xFFFFFFFF).IsOK();
    ok &= !mutex.Release();
    {
      const LockScope outer(mutex, 0);
      const LockScope inner(&mutex, 250);
      ok &= outer.IsLocked() && inner.IsLocked();
    }
    ok &= mutex.IsValid();
  }
  const long allocations = count.Stop();
  EXPECT_TRUE(ok);
  return allocations;
}

TEST(MutexAllocation, CountingSeesAllocations) {
  AllocationCount count;
  // Through a volatile pointer, so that the compiler cannot elide the pair.
  int* volatile allocated = new int(1);
  delete allocated;
  EXPECT_EQ(count.Stop(), 1);
}

TEST(MutexAllocation, UnnamedUncontendedPathsAllocateNothing) {
  Mutex mutex;
  ASSERT_TRUE(mutex.IsValid());
  EXPECT_EQ(AllocationsOfUncontendedUse(mutex), 0);
}

TEST(MutexAllocation, NamedUncontendedPathsAllocateNothing) {
  const std::string name = "rztest.alloc." + std::to_string(getpid());
  Mutex mutex(nullptr, name.c_str());
  ASSERT_TRUE(mutex.IsValid());
  EXPECT_EQ(AllocationsOfUncontendedUse(mutex), 0);
}

}  // namespace
