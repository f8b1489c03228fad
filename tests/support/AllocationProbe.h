// Watches heap allocations through a replaced global operator new: counts
// them, or makes one fail. A suite that uses it adds AllocationProbe.cpp to
// its sources and is a program of its own, since the replacement affects the
// whole program. The nothrow forms are replaced too and fail only when a
// test asks: the library's own process-wide objects use them while it loads.
#ifndef REZIDIDAZI_TESTS_ALLOCATIONPROBE_H
#define REZIDIDAZI_TESTS_ALLOCATIONPROBE_H

namespace rztest {

// Whether the replacement sees the allocations the library makes. A Windows
// DLL carries its own C++ runtime (linked in statically), so a program's
// operator new does not replace the library's there.
#if defined(_WIN32)
inline constexpr bool kProbeReachesLibrary = false;
#else
inline constexpr bool kProbeReachesLibrary = true;
#endif
inline constexpr const char* kProbeUnreachable =
    "the library's allocations do not pass through the program's operator new";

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

// While it lives, the allocation after the first `n` on this thread throws
// std::bad_alloc (n = 0: the very next one); later ones succeed again.
class FailingAllocation {
 public:
  explicit FailingAllocation(long n);
  ~FailingAllocation();
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;
};

// The same for the nothrow forms: the one after the first `n` on this
// thread answers null.
class FailingNoThrowAllocation {
 public:
  explicit FailingNoThrowAllocation(long n);
  ~FailingNoThrowAllocation();
  FailingNoThrowAllocation(const FailingNoThrowAllocation&) = delete;
  FailingNoThrowAllocation& operator=(const FailingNoThrowAllocation&) = delete;
};

}  // namespace rztest

#endif
