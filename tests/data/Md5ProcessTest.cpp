// MD5's digest library in fresh processes: loaded at the first object, freed
// with the last, and INSTALLATION_ERROR while it cannot be found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ChildProcess.h"

namespace {

using rztest::ChildProcess;
using rztest::ChildResult;
using rztest::TempDir;

TEST(Md5Process, LoadedAtTheFirstObjectFreedWithTheLast) {
  const TempDir dir;
  std::filesystem::copy_file(RZ_MD5_STUB_CRYPTO, dir.Path() / "libcrypto.so.3");
  ChildProcess child(RZ_MD5_SCENARIO);
  child.Arg("reload");
  // The dynamic loader takes LD_LIBRARY_PATH from the environment a process starts with, so the
  // folder has to be set for a child; setting it in this running process would come too late.
  child.Env("LD_LIBRARY_PATH", dir.Path().string());
  const ChildResult result = child.Run();
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
}

// What the loader finds first under the name libcrypto.so.3.
enum class Placed { NotALibrary, LacksFinal };

class Md5Unavailable : public testing::TestWithParam<Placed> {};

TEST_P(Md5Unavailable, InitFailsUntilEveryObjectHasGone) {
  const TempDir dir;
  const std::filesystem::path placed = dir.Path() / "libcrypto.so.3";
  if (GetParam() == Placed::NotALibrary) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the child starts.
    std::ofstream(placed) << "this is not a library\n";
  } else {
    std::filesystem::copy_file(RZ_MD5_STUB_CRYPTO_LACKING, placed);
  }
  ChildProcess child(RZ_MD5_SCENARIO);
  child.Arg("unavailable").Arg(placed.string()).Arg(RZ_REAL_CRYPTO);
  child.Env("LD_LIBRARY_PATH", dir.Path().string());
  const ChildResult result = child.Run();
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  // Besides the zero exit code, this exact line must be in the child's output, spaces included, so
  // the scenario's wording and this text have to change together.
  EXPECT_NE(result.out.find("ok   found once every object had gone"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Placed, Md5Unavailable,
                         testing::Values(Placed::NotALibrary, Placed::LacksFinal),
                         [](const testing::TestParamInfo<Placed>& param) {
                           // GoogleTest needs these suffixes to be unique and free of spaces and
                           // punctuation, since they become part of the test names.
                           return param.param == Placed::NotALibrary ? "NotALibrary" : "LacksFinal";
                         });

}  // namespace
