// A Result without description must never touch the heap. Counted through a
// replaced global operator new, in a program of its own.
#include <ReZididAzi/Result.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gAllocations{0};
}

// The replacements pair malloc with free throughout; the compiler cannot see
// that the library's delete reaches this free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}

namespace ReZididAzi {
namespace {

// Keeps the optimiser from folding the work away.
template <typename T>
void Use(const T& value) {
  asm volatile("" : : "g"(&value) : "memory");
}

TEST(ResultAllocation, PlainResultsAllocateNothing) {
  const long before = gAllocations.load();
  {
    Result a(TIMEOUT);
    Result b(a);
    Result c(OK, 5u);
    c = b;
    c |= Result(259);
    Result d;
    d = c;
    Use(a.IsFailure() && b.IsSuccess() && c.IsPending() && d.GetCode() != 0 && a == b && c != 3u &&
        Result::IsOK(0) && c.GetCodeString() != nullptr);
  }
  EXPECT_EQ(gAllocations.load(), before);
}

TEST(ResultAllocation, DescriptionAllocatesOneBufferAndReusesIt) {
  const long before = gAllocations.load();
  Result result(TIMEOUT, "first %d", 1);
  EXPECT_EQ(gAllocations.load(), before + 1);
  result.SetDescription("second");
  result.Set(STATE_ERROR, "third");
  result = Result(OK, "%s", "fourth");  // one for the temporary, none for the target
  EXPECT_EQ(gAllocations.load(), before + 2);
}

}  // namespace
}  // namespace ReZididAzi
