// Counts heap allocations through a replaced global operator new. A suite
// that uses it adds AllocationCount.cpp to its sources and is a program of
// its own, since the replacement affects the whole program.
#ifndef REZIDIDAZI_TESTS_ALLOCATIONCOUNT_H
#define REZIDIDAZI_TESTS_ALLOCATIONCOUNT_H

namespace rztest {

// Counts the allocations made while it lives (on any thread).
class AllocationCount {
 public:
  AllocationCount();
  ~AllocationCount();
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;

  // Stops counting and answers how many allocations were seen.
  long Stop();
};

}  // namespace rztest

#endif
