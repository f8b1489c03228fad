// The handle functions on many threads at once: the table's lock keeps
// handles distinct and every cipher whole.
#include <ReZididAzi/Blowfish.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Eight threads each create 40 ciphers by handle, encipher through their own handle and one shared
// handle, and compare the result with a Blowfish object keyed directly. Each thread writes only to
// its own element of handles and failures, so the vectors need no lock, and the main thread reads
// them after the joins.
TEST(BlowfishConcurrency, HandlesComeAndGoWhileOthersCipher) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 40;
  const int shared = CreateBF("shared by all");
  std::vector<std::vector<int>> handles(kThreads);
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const std::string key = "thread " + std::to_string(t);
      for (int round = 0; round < kRounds; ++round) {
        const int own = CreateBF(key.c_str());
        handles[static_cast<size_t>(t)].push_back(own);
        unsigned char data[64];
        for (size_t i = 0; i < sizeof data; ++i) data[i] = static_cast<unsigned char>(i + round);
        unsigned char expected[64];
        std::memcpy(expected, data, sizeof data);
        Blowfish(key.c_str()).Encrypt(expected, sizeof expected);
        Encode(own, data, sizeof data);
        if (std::memcmp(data, expected, sizeof data) != 0) ++failures[static_cast<size_t>(t)];
        // The shared pair cancels out, so data is again what the thread's own handle enciphered,
        // and the next Decode must bring back the start pattern.
        Encode(shared, data, sizeof data);
        Decode(shared, data, sizeof data);
        Decode(own, data, sizeof data);
        if (data[5] != static_cast<unsigned char>(5 + round)) ++failures[static_cast<size_t>(t)];
        if (round % 2 == 0) DeleteBF(own);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<int> distinct;
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(failures[static_cast<size_t>(t)], 0) << t;
    distinct.insert(handles[static_cast<size_t>(t)].begin(), handles[static_cast<size_t>(t)].end());
  }
  // All 320 numbers must differ, although even rounds deleted theirs while other threads were
  // still creating.
  EXPECT_EQ(distinct.size(), static_cast<size_t>(kThreads * kRounds));
  for (const std::vector<int>& own : handles) {
    // Half of these handles are already deleted, so this also passes unknown handles to DeleteBF.
    for (const int handle : own) DeleteBF(handle);
  }
  DeleteBF(shared);
}

}  // namespace
