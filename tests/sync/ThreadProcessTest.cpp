// A Thread in a process without the privilege to raise priorities, in a
// fresh process.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "ChildProcess.h"

namespace {

using rztest::ChildProcess;
using rztest::ChildResult;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ThreadProcesses, PriorityThatThePlatformRefuses) {
  ChildProcess child(RZ_SCENARIO_THREAD);
  const ChildResult result = child.Run();
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const std::string refusal =
      "Fail to set the thread priority. Probably require more privileges. Error = " +
      std::to_string(EACCES);
  EXPECT_TRUE(Has(result.out, "start=OK\n")) << result.out;
  EXPECT_TRUE(Has(result.out, "ran=1\n")) << "a refused priority does not stop the worker";
  EXPECT_TRUE(Has(result.out, "set=THREAD_ERROR|" + refusal + "\n")) << result.out;
  EXPECT_TRUE(Has(result.out, "stored=5\n")) << "the refused priority stays stored";
  const std::string record = "record=ReZididAzi::ThreadData::SetPriorityInternal|" + refusal + "\n";
  size_t records = 0;
  for (size_t at = result.out.find(record); at != std::string::npos;
       at = result.out.find(record, at + 1)) {
    ++records;
  }
  EXPECT_EQ(records, 2u) << "one at the worker's start, one from SetPriority\n" << result.out;
}

}  // namespace
