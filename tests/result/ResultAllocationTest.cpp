// A Result without description must never touch the heap.
#include <ReZididAzi/Result.h>
#include <gtest/gtest.h>

#include "AllocationProbe.h"

namespace ReZididAzi {
namespace {

// Keeps the optimiser from folding the work away.
template <typename T>
void Use(const T& value) {
  asm volatile("" : : "g"(&value) : "memory");
}

TEST(ResultAllocation, PlainResultsAllocateNothing) {
  rztest::AllocationCount count;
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
  EXPECT_EQ(count.Stop(), 0);
}

TEST(ResultAllocation, DescriptionAllocatesOneBufferAndReusesIt) {
  rztest::AllocationCount count;
  Result result(TIMEOUT, "first %d", 1);
  result.SetDescription("second");
  result.Set(STATE_ERROR, "third");
  result = Result(OK, "%s", "fourth");  // one for the temporary, none for the target
  EXPECT_EQ(count.Stop(), 2);
}

}  // namespace
}  // namespace ReZididAzi
