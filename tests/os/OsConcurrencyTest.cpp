// The queries from many threads at once: the real version is stored by every
// caller, whole, and every caller gets the same answers.
#include <ReZididAzi/OSInformation.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using ReZididAzi::OSInformation;

TEST(OsConcurrency, SimultaneousQueriesAgree) {
  const std::string version = OSInformation::GetWindowsVersion();
  const bool allows = OSInformation::IsPoliciesAllowDriverInstallation();
  constexpr int kThreads = 8;
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        if (OSInformation::GetWindowsVersion() != version) ++mismatches[t];
        if (OSInformation::IsPoliciesAllowDriverInstallation() != allows) ++mismatches[t];
        if (!ReZididAzi::Process::IsProcessRunning(ReZididAzi::Process::GetCurrentProcessID())) {
          ++mismatches[t];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << t;
}

}  // namespace
