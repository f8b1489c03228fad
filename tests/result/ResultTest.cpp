#include <ReZididAzi/Result.h>
#include <gtest/gtest.h>

namespace ReZididAzi {
namespace {

TEST(Result, DefaultIsNotInitializedFailure) {
  const Result result;
  EXPECT_EQ(result.GetCode(), 0x605u);
  EXPECT_STREQ(result.GetCodeString(), "NOT_INITIALIZED");
  EXPECT_TRUE(result.IsFailure());
  EXPECT_EQ(result.GetDescription(), nullptr);
}

}  // namespace
}  // namespace ReZididAzi
