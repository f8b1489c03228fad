// The sink registry's life in fresh processes: lazy creation, its release
// when the library is detached at process exit or unloaded, sinks that
// outlive it.
#include <gtest/gtest.h>

#include <string>

#include "ChildProcess.h"

namespace {

using rztest::ChildProcess;
using rztest::ChildResult;

// Keeps every logger of the child inert: no configuration file to apply.
ChildResult Run(ChildProcess& child) {
  child.Env("QV_LOG_CONFIG", "/nonexistent/rztest/none.logcfg");
  return child.Run();
}

ChildResult RunExitScenario(const std::string& mode) {
  ChildProcess child(RZ_SINK_EXIT_SCENARIO);
  child.Arg(mode);
  return Run(child);
}

ChildResult RunPluginHost(const std::string& mode, const char* module = nullptr) {
  ChildProcess child(RZ_SINK_PLUGIN_HOST);
  child.Arg(mode).Arg(RZ_SINK_PLUGIN);
  if (module != nullptr) child.Arg(module);
  return Run(child);
}

bool Has(const ChildResult& result, const std::string& line) {
  return result.out.find(line + "\n") != std::string::npos;
}

TEST(LogSinkProcess, GetSinksCreatesAnEmptyRegistry) {
  const ChildResult result = RunExitScenario("fresh");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_TRUE(Has(result, "before: sinks=null mutex=null")) << result.out;
  EXPECT_TRUE(Has(result, "list=set empty=yes same=yes")) << result.out;
  EXPECT_TRUE(Has(result, "after: sinks=set mutex=set")) << result.out;
}

TEST(LogSinkProcess, FirstRecordCreatesTheRegistry) {
  const ChildResult result = RunExitScenario("first-dispatch");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_TRUE(Has(result, "before: sinks=null mutex=null")) << result.out;
  EXPECT_TRUE(Has(result, "after: sinks=set mutex=set")) << result.out;
}

// The registry lives until the library is detached, after the program's
// static objects: a record logged from one of them still reaches a sink that
// is alive, and that sink leaves the registry when it goes.
TEST(LogSinkProcess, SinksReceiveRecordsUntilTheLibraryIsDetached) {
  const ChildResult result = RunExitScenario("exit");
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(result.signal, 0) << result.out << result.err;
  EXPECT_EQ(result.out,
            "received early\n"
            "late: sinks=set mutex=set\n"
            "received late\n"
            "late record done\n"
            "sink destroyed\n")
      << result.err;
}

TEST(LogSinkProcess, UnloadingTheLibraryRunsItsCleanUp) {
  const ChildResult result = RunPluginHost("dlclose");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(result.out,
            "received one\n"
            "sink destroyed\n"
            "registry list=set mutex=set\n"
            "unloaded=yes list freed=yes mutex freed=yes\n")
      << result.err;
}

// Loaded and unloaded 200 times, and used each time from a thread that is
// older than every load: the older thread's records reach each round's
// sink.
TEST(LogSinkProcess, ReloadedLibraryServesAnOlderThread) {
  const ChildResult result = RunPluginHost("reload");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  std::string expected;
  for (int round = 0; round < 200; ++round) {
    expected += "received from the older thread\nsink destroyed\n";
  }
  EXPECT_EQ(result.out, expected + "rounds=200\n") << result.err;
}

// The library loads again after another module with thread-locals in the
// static TLS block was loaded behind it and kept: were the library's own
// thread-locals in that block, their room would not be given back.
TEST(LogSinkProcess, ReloadsAfterAnotherModuleWithStaticThreadLocals) {
  const ChildResult result = RunPluginHost("reload-around", RZ_STATIC_TLS_MODULE);
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(result.out,
            "received first load\n"
            "sink destroyed\n"
            "other module loaded\n"
            "received second load\n"
            "sink destroyed\n")
      << result.err;
}

// The program's static object outlives the library's static objects, the
// registry's gate among them.
TEST(LogSinkProcess, SinkDestroyedAfterTheLibrarysStaticObjectsDoesNothing) {
  const ChildResult result = RunPluginHost("exit");
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(result.signal, 0) << result.out << result.err;
  EXPECT_EQ(result.out,
            "received early\n"
            "late record done\n"
            "sink destroyed\n"
            "late sink done\n")
      << result.err;
}

}  // namespace
