// An unnamed Mutex destroyed by the thread that holds it, at any depth: the
// destruction gives up every level first, so the platform lock is released
// before it is destroyed and leaves no trace in the thread's list of robust
// locks. Under ThreadSanitizer a lock destroyed while held, or a release
// that fails, is reported; elsewhere the thread's later locks and its end
// show the list sound.
#include <ReZididAzi/Mutex.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

using ReZididAzi::Mutex;

class MutexDestroyedWhileHeld : public testing::TestWithParam<int> {};

TEST_P(MutexDestroyedWhileHeld, GivesUpEveryLevelOfItsHolder) {
  const int depth = GetParam();
  bool laterLocksWork = false;
  std::thread([depth, &laterLocksWork] {
    // Held before and after the destroyed one, so that the thread's list of
    // robust locks has entries on both sides of it.
    Mutex before;
    ASSERT_TRUE(before.Wait().IsOK());
    auto held = std::make_unique<Mutex>();
    for (int level = 0; level < depth; ++level) ASSERT_TRUE(held->Wait().IsOK());
    Mutex after;
    ASSERT_TRUE(after.Wait().IsOK());
    held.reset();
    laterLocksWork = !after.Release() && !before.Release();
    Mutex next;
    laterLocksWork = laterLocksWork && next.Wait().IsOK() && !next.Release();
  }).join();
  EXPECT_TRUE(laterLocksWork);
}

INSTANTIATE_TEST_SUITE_P(Depths, MutexDestroyedWhileHeld, testing::Values(1, 2, 5));

}  // namespace
