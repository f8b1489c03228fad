// The file and path services from many threads at once: no shared state, so
// every thread gets exactly its own answers.
#include <ReZididAzi/FileTool.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "FileTestSupport.h"

namespace ReZididAzi {
namespace {

using filetest::ReadFile;
using filetest::TempFolder;
using filetest::WriteFile;

constexpr int kThreads = 8;
constexpr int kRounds = 40;

// One thread's round of every service; counts what went wrong.
int Round(const TempFolder& dir, int thread, int round) {
  // Faults are added up and returned, so the worker threads make no assertions and the test checks
  // one total after the join.
  int faults = 0;
  const std::string own = "t" + std::to_string(thread);
  // The text differs by thread and round, for example t3-7 followed by 5000 x, so a stale copy or
  // another thread's data would not compare equal.
  const std::string content = own + "-" + std::to_string(round) + std::string(5000, 'x');
  WriteFile(dir / (own + ".src"), content);
  // From the second round on the .dst file already exists, so the copy has to replace it.
  if (!FileTool::CopyFile2((dir / (own + ".src")).c_str(), (dir / (own + ".dst")).c_str()).IsOK() ||
      ReadFile(dir / (own + ".dst")) != content) {
    ++faults;
  }
  DirectoryEnumerator lister;
  String folder(dir.Utf8().c_str());
  String extension("src");
  // Other threads are writing their .src files meanwhile, so the number of names is not fixed and
  // only their first letter is checked.
  if (!lister.Open(folder, &extension).IsOK()) ++faults;
  String name;
  while (lister.Next(name).IsOK()) {
    if (std::strncmp(name.GetAscii(), "t", 1) != 0) ++faults;
  }
  char date[26];
  GetDateTime(date, sizeof date);
  if (std::strlen(date) != 24) ++faults;
  char path[64];
  GetPath(0x01, nullptr, own.c_str(), path, sizeof path);
  if (own != path) ++faults;
  if (!ValidateGUID("0123abcd-4567-89AB-cdef-0123456789ab") || ValidateGUID(own.c_str())) ++faults;
  if (GetTempDir().empty() || !FileTool::DirExists(dir.Utf8().c_str()).IsOK()) ++faults;
  return faults;
}

TEST(FileServicesConcurrency, ThreadsGetTheirOwnAnswers) {
  TempFolder dir;
  std::atomic<int> faults{0};
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([&dir, &faults, thread] {
      for (int round = 0; round < kRounds; ++round) faults += Round(dir, thread, round);
    });
  }
  // The threads hold references to dir and faults, so they must end before the total is read and
  // before either variable is destroyed.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(faults.load(), 0);
}

}  // namespace
}  // namespace ReZididAzi
