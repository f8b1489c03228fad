// Thread on Windows: the platform priority of each step of the scale, and
// the name as debuggers and the thread's description show it.
#include <ReZididAzi/Thread.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "RecordingSink.h"
#include "Signal.h"
#include "ThreadBody.h"

namespace {

using ReZididAzi::Result;
using ReZididAzi::Thread;
using rztest::Signal;
using rztest::ThreadBody;

// Pairs a step of the library's scale with the value GetThreadPriority must return for it. Windows
// gives that value relative to the priority class of the process, so the expected constants hold
// whatever class the tests run in.
struct PriorityCase {
  unsigned int priority;
  int platform;
};

void PrintTo(const PriorityCase& c, std::ostream* out) {
  *out << "priority " << c.priority;
}

class ThreadWindowsPriorities : public testing::TestWithParam<PriorityCase> {};

TEST_P(ThreadWindowsPriorities, WorkerAppliesTheStoredPriorityWhenItStarts) {
  const PriorityCase& tested = GetParam();
  // This is what GetThreadPriority returns on failure and is no value of the table, so neither a
  // failed reading nor a body that never ran can match.
  int seen = THREAD_PRIORITY_ERROR_RETURN;
  // The priority goes in through the constructor and SetPriority is never called, so the body can
  // only see it if the worker's start applies it.
  ThreadBody thread("priority", tested.priority, false, [&](ThreadBody&) {
    seen = GetThreadPriority(GetCurrentThread());
    return Result(ReZididAzi::OK);
  });
  ASSERT_TRUE(thread.StartThread().IsOK());
  ASSERT_TRUE(thread.WaitUntilSignaled().IsOK());
  EXPECT_EQ(seen, tested.platform);
}

TEST_P(ThreadWindowsPriorities, AppliesToALiveWorker) {
  const PriorityCase& tested = GetParam();
  Signal changed;
  int seen = THREAD_PRIORITY_ERROR_RETURN;
  ThreadBody thread("live", Thread::InternalPriorityNormal, false, [&](ThreadBody&) {
    // Holds the body until the priority has been changed from outside; the reading on the next
    // line then shows the effect on a running thread.
    changed.Wait();
    seen = GetThreadPriority(GetCurrentThread());
    return Result(ReZididAzi::OK);
  });
  ASSERT_TRUE(thread.StartThread().IsOK());
  // EXPECT lets the test go on to changed.Set() after a failure, so the body is released before
  // the thread is destroyed.
  EXPECT_TRUE(thread.SetPriority(tested.priority).IsOK());
  changed.Set();
  ASSERT_TRUE(thread.WaitUntilSignaled().IsOK());
  EXPECT_EQ(seen, tested.platform);
}

INSTANTIATE_TEST_SUITE_P(Table, ThreadWindowsPriorities,
                         testing::Values(PriorityCase{0, THREAD_PRIORITY_IDLE},
                                         PriorityCase{1, THREAD_PRIORITY_LOWEST},
                                         PriorityCase{2, THREAD_PRIORITY_BELOW_NORMAL},
                                         PriorityCase{3, THREAD_PRIORITY_NORMAL},
                                         PriorityCase{4, THREAD_PRIORITY_ABOVE_NORMAL},
                                         PriorityCase{5, THREAD_PRIORITY_HIGHEST},
                                         PriorityCase{6, THREAD_PRIORITY_TIME_CRITICAL}));

// The thread's description, where the platform has GetThreadDescription.
bool DescriptionOfCallingThread(std::wstring& description) {
  using Read = HRESULT(WINAPI*)(HANDLE, PWSTR*);
  // The function is looked up at run time, since a direct import would keep the program from
  // loading on a Windows without it. GetModuleHandleW adds no reference to the module, so there is
  // nothing to release.
  const HMODULE kernelBase = GetModuleHandleW(L"kernelbase.dll");
  if (kernelBase == nullptr) return false;
  // The step through void* avoids the warning some compilers give for a direct cast between
  // unrelated function pointer types.
  const auto read = reinterpret_cast<Read>(
      reinterpret_cast<void*>(GetProcAddress(kernelBase, "GetThreadDescription")));
  if (read == nullptr) return false;
  PWSTR text = nullptr;
  if (FAILED(read(GetCurrentThread(), &text))) return false;
  description = text;
  // The system allocates the text and the caller must free it with LocalFree, after the copy above
  // has been made.
  LocalFree(text);
  return true;
}

TEST(ThreadWindows, NameIsAnnouncedAndDescribed) {
  bool described = false;
  std::wstring description;
  ThreadBody thread("camera worker", Thread::InternalPriorityNormal, false, [&](ThreadBody&) {
    // Read as the body's first act, so the name must already be in place when the body begins. A
    // thread with no description yields an empty text, not a failure, so a name that was never set
    // fails the comparison below and is not skipped.
    described = DescriptionOfCallingThread(description);
    return Result(ReZididAzi::OK);
  });
  ASSERT_TRUE(thread.StartThread().IsOK()) << "the naming exception was swallowed";
  ASSERT_TRUE(thread.WaitUntilSignaled().IsOK());
  if (!described) GTEST_SKIP() << "this platform has no GetThreadDescription";
  EXPECT_EQ(description, L"camera worker");
}

TEST(ThreadWindows, UnnamedThreadIsAnnouncedToo) {
  // A null name must pass through the same start as a real one. The exit code then shows that the
  // body ran to its return.
  ThreadBody thread(nullptr, Thread::InternalPriorityNormal, false,
                    [](ThreadBody&) { return Result(ReZididAzi::OK); });
  ASSERT_TRUE(thread.StartThread().IsOK());
  ASSERT_TRUE(thread.WaitUntilSignaled().IsOK());
  EXPECT_TRUE(thread.GetExitCode().IsOK());
}

// Windows refuses no step of the scale to a user; a stored value beyond it
// is what it refuses, at the worker's start, and the body runs all the same.
TEST(ThreadWindows, PriorityBeyondTheScaleIsRefusedAtTheStart) {
  // Created before the thread, and so destroyed after it. Logging is switched on for this thread
  // because the refusal is looked for among the log records; the start itself still reports OK.
  const rztest::RecordingSink sink;
  bool ran = false;
  ThreadBody thread("beyond", 9, true, [&](ThreadBody&) {
    ran = true;
    return Result(ReZididAzi::OK);
  });
  ASSERT_TRUE(thread.StartThread().IsOK());
  ASSERT_TRUE(thread.WaitUntilSignaled().IsOK());
  EXPECT_TRUE(ran);
  // ERROR_INVALID_PARAMETER is 87, so the message looked for ends in "Error = 87".
  const std::string refusal =
      "Fail to set the thread priority. Probably require more privileges. Error = " +
      std::to_string(ERROR_INVALID_PARAMETER);
  const std::vector<rztest::LogRecord> records = sink.WithMessage(refusal);
  // One record, because only the worker's start tries to apply the value: the test never calls
  // SetPriority. ASSERT keeps records[0] from being read when the list is empty.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].function, "ReZididAzi::ThreadData::SetPriorityInternal");
  EXPECT_EQ(records[0].level, ReZididAzi::PRIORITY_ERROR);
}

}  // namespace
