/*
 * Replaces the program's plain and nothrow operator new and delete so that tests can count heap
 * allocations or make a chosen one fail. The throwing forms go through Allocate and the nothrow
 * forms through AllocateNoThrow; each checks its own countdown, then the shared counter, then
 * calls malloc. The counter and its switch are shared by all threads, while the countdowns are per
 * thread, so a failure armed on one thread leaves others alone. The probe classes hold no state
 * themselves, so a second probe of one kind overwrites the first one's settings.
 */
#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
// With 2, two allocations pass (2 to 1 to 0) and the third fails and puts back -1.
thread_local long tAllocationsBeforeFailure = -1;  // -1: never fail
thread_local long tNoThrowAllocationsBeforeFailure = -1;

void* Allocate(std::size_t size) {
  if (tAllocationsBeforeFailure == 0) {
    // Disarmed before the throw, so allocations made while the exception is handled succeed.
    tAllocationsBeforeFailure = -1;
    throw std::bad_alloc();
  }
  if (tAllocationsBeforeFailure > 0) --tAllocationsBeforeFailure;
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
  // malloc(0) may answer null, which would look like exhausted memory here.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void* AllocateNoThrow(std::size_t size) noexcept {
  if (tNoThrowAllocationsBeforeFailure == 0) {
    tNoThrowAllocationsBeforeFailure = -1;
    return nullptr;
  }
  if (tNoThrowAllocationsBeforeFailure > 0) --tNoThrowAllocationsBeforeFailure;
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

// Every form pairs malloc with free; the compiler cannot see that the
// library's delete reaches this free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(size);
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
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}

namespace rztest {

AllocationCount::AllocationCount() {
  gAllocations = 0;
  gCounting = true;
}

AllocationCount::~AllocationCount() {
  gCounting = false;
}

long AllocationCount::Stop() {
  gCounting = false;
  return gAllocations.load();
}

FailingAllocation::FailingAllocation(long n) {
  tAllocationsBeforeFailure = n;
}

FailingAllocation::~FailingAllocation() {
  tAllocationsBeforeFailure = -1;
}

FailingNoThrowAllocation::FailingNoThrowAllocation(long n) {
  tNoThrowAllocationsBeforeFailure = n;
}

FailingNoThrowAllocation::~FailingNoThrowAllocation() {
  tNoThrowAllocationsBeforeFailure = -1;
}

}  // namespace rztest
