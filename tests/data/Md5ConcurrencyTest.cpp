// MD5 objects made, copied and dropped on many threads at once: the shared
// library's reference count and loading stay consistent.
#include <ReZididAzi/MD5.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace {

using ReZididAzi::MD5;

constexpr unsigned char kAbcDigest[16] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                          0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};

bool DigestsAbc() {
  MD5 md5;
  if (!md5.Init().IsOK()) return false;
  const unsigned char ab[] = {'a', 'b'};
  md5.Update(ab, 2);
  MD5 fork(md5);
  const unsigned char c = 'c';
  fork.Update(&c, 1);
  fork.Final();
  return std::memcmp(fork.GetDigest(), kAbcDigest, sizeof kAbcDigest) == 0;
}

TEST(Md5Concurrency, ObjectsComeAndGoOnManyThreads) {
  constexpr int kThreads = 8;
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&failures, t] {
      for (int i = 0; i < 300; ++i) {
        // Sometimes the count falls to zero, so loads and frees race too.
        std::optional<MD5> held;
        if (i % 3 == 0) held.emplace();
        if (!DigestsAbc()) ++failures[static_cast<size_t>(t)];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[static_cast<size_t>(t)], 0) << t;
}

}  // namespace
