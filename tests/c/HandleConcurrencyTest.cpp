// The C interface's handles while several threads use, free and reuse them:
// a handle is never destroyed under a call, a freed one is refused also when
// its slot holds a new object, and one free wins.
#include <ReZididAzi/c/ReZididAzi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;

// Threads that set and wait while another frees the event: every call
// answers with a code, the last ones BAD_ADDRESS, and none touches a
// destroyed Event (which AddressSanitizer would report).
TEST(CHandleConcurrency, FreeWhileOtherThreadsUseTheHandle) {
  for (int round = 0; round < 20; ++round) {
    rz_event* event = nullptr;
    ASSERT_EQ(rz_event_create(0, &event), RZ_OK);
    std::atomic<int> running{0};
    std::vector<std::set<rz_result>> seen(kThreads);
    std::vector<std::thread> users;
    for (int t = 0; t < kThreads; ++t) {
      users.emplace_back([&, t] {
        ++running;
        for (;;) {
          const rz_result set = rz_event_set(event);
          seen[t].insert(set);
          if (set == RZ_BAD_ADDRESS) return;
          seen[t].insert(rz_event_wait(event, 0));
        }
      });
    }
    while (running < kThreads) std::this_thread::yield();
    EXPECT_EQ(rz_event_free(event), RZ_OK);
    for (std::thread& user : users) user.join();
    for (const std::set<rz_result>& codes : seen) {
      EXPECT_TRUE(codes.count(RZ_BAD_ADDRESS));
      for (const rz_result code : codes) {
        EXPECT_TRUE(code == RZ_OK || code == RZ_TIMEOUT || code == RZ_BAD_ADDRESS)
            << rz_result_name(code);
      }
    }
  }
}

// A wait in progress keeps its event alive: the free returns after it, and
// the wait ends as a wait ends.
TEST(CHandleConcurrency, FreeWaitsForAWaitInProgress) {
  rz_event* event = nullptr;
  ASSERT_EQ(rz_event_create(1, &event), RZ_OK);
  std::atomic<bool> waiting{false};
  rz_result waited = RZ_NOT_INITIALIZED;
  std::thread waiter([&] {
    waiting = true;
    waited = rz_event_wait(event, 200);
  });
  while (!waiting) std::this_thread::yield();
  rz_thread_sleep(20);
  EXPECT_EQ(rz_event_free(event), RZ_OK);
  waiter.join();
  EXPECT_EQ(waited, RZ_TIMEOUT);
}

// Threads free the same handle at once: exactly one succeeds.
TEST(CHandleConcurrency, OneOfManyFreesWins) {
  for (int round = 0; round < 200; ++round) {
    rz_semaphore* semaphore = nullptr;
    ASSERT_EQ(rz_semaphore_create(0, 1, nullptr, &semaphore), RZ_OK);
    std::atomic<bool> go{false};
    std::atomic<int> freed{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> freers;
    for (int t = 0; t < 4; ++t) {
      freers.emplace_back([&] {
        while (!go) std::this_thread::yield();
        const rz_result code = rz_semaphore_free(semaphore);
        (code == RZ_OK ? freed : refused)++;
        EXPECT_TRUE(code == RZ_OK || code == RZ_BAD_ADDRESS) << rz_result_name(code);
      });
    }
    go = true;
    for (std::thread& freer : freers) freer.join();
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(refused, 3);
  }
}

// Threads make and free handles all the time, so slots are reused at once:
// each thread's freed handles stay refused, and its live ones stay its own.
TEST(CHandleConcurrency, FreedHandlesStayRefusedWhileSlotsAreReused) {
  std::vector<std::thread> churners;
  std::atomic<int> wrong{0};
  for (int t = 0; t < kThreads; ++t) {
    churners.emplace_back([&] {
      std::vector<rz_event*> freed;
      for (int i = 0; i < 500; ++i) {
        rz_event* event = nullptr;
        if (rz_event_create(0, &event) != RZ_OK) {
          ++wrong;
          return;
        }
        // Set and taken by this thread alone: another thread's object under
        // the same handle would not hold the signal.
        if (rz_event_set(event) != RZ_OK || rz_event_wait(event, 0) != RZ_OK) ++wrong;
        if (rz_event_free(event) != RZ_OK) ++wrong;
        freed.push_back(event);
        for (rz_event* old : freed) {
          if (rz_event_set(old) != RZ_BAD_ADDRESS) ++wrong;
        }
        if (freed.size() > 16) freed.erase(freed.begin());
      }
    });
  }
  for (std::thread& churner : churners) churner.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
