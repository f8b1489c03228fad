// A small storm of killed holders on one named Mutex, on every platform:
// 30 victims (or RZ_STORM_CYCLES) are ended at once (SIGKILL; TerminateProcess
// on Windows) at random points while contenders keep taking the mutex. The
// contenders' waits all end OK, the two words kept under the mutex are never
// found apart, and the name is gone once the last contender closes.
// (named_storm is the long POSIX form.)
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "NamedMutexSupport.h"

namespace {

using rztest::ChildProcess;
using rztest::ChildResult;

// RZ_STORM_CYCLES asks for a longer storm (scripts/storm.sh windows).
int Cycles() {
  const char* const asked = std::getenv("RZ_STORM_CYCLES");
  const int cycles = asked != nullptr ? std::atoi(asked) : 0;
  return cycles > 0 ? cycles : 30;
}
constexpr int kContenders = 3;

std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& args) {
  auto child = std::make_unique<ChildProcess>(RZ_SCENARIO_MUTEX);
  for (const std::string& arg : args) child->Arg(arg);
  EXPECT_TRUE(child->Start());
  return child;
}

TEST(MutexStorm, KilledHoldersNeverCostTheOthersTheirLock) {
  const std::string name = rztest::UniqueMutexName("storm");
  const rztest::TempDir folder;
  const std::string words = (folder.Path() / "words").string();
  const std::string stop = (folder.Path() / "stop").string();
  {
    std::ofstream out(words, std::ios::binary);
    const long zero[2] = {0, 0};
    out.write(reinterpret_cast<const char*>(zero), sizeof zero);
  }
  std::vector<std::unique_ptr<ChildProcess>> contenders;
  for (int i = 0; i < kContenders; ++i) contenders.push_back(Start({"churn", name, words, stop}));

  std::mt19937 random(std::random_device{}());
  std::string victimsSaid;
  const int cycles = Cycles();
  const auto started = std::chrono::steady_clock::now();
  for (int cycle = 0; cycle < cycles; ++cycle) {
    auto victim = Start({"peek", name, words});
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 40));
    rztest::KillNow(*victim);
    // How it ended is not looked at: Wine may report another code for a
    // process ended while it was still starting.
    victimsSaid += victim->Wait().out;
  }
  std::ofstream(stop).put('\n');
  for (auto& contender : contenders) {
    const ChildResult result = contender->Wait();
    std::printf("storm of %d cycles, %.1f s: %s", cycles,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
                result.out.c_str());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find(" torn=0 failures=0"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("rounds=0 "), std::string::npos) << result.out;
  }
  EXPECT_EQ(victimsSaid.find("torn"), std::string::npos) << victimsSaid;
  EXPECT_EQ(victimsSaid.find("wait="), std::string::npos) << victimsSaid;
  EXPECT_FALSE(rztest::NameHasObject(name));
}

}  // namespace
