// The uncontended paths of Mutex and LockScope allocate nothing.
#include <ReZididAzi/Mutex.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "AllocationProbe.h"

#include <string>

namespace {

using ReZididAzi::LockScope;
using ReZididAzi::Mutex;
using rztest::AllocationCount;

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
