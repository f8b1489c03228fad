#include <ReZididAzi/Result.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ReZididAzi {
namespace {

TEST(Result, DefaultIsNotInitializedFailure) {
  const Result result;
  EXPECT_EQ(result.GetCode(), 0x605u);
  EXPECT_STREQ(result.GetCodeString(), "NOT_INITIALIZED");
  EXPECT_TRUE(result.IsFailure());
  EXPECT_FALSE(result.IsSuccess());
  EXPECT_EQ(result.GetDescription(), nullptr);
  EXPECT_EQ(result.GetOSCode(), 0u);
}

struct Classification {
  unsigned int stored;
  unsigned int reported;
  const char* name;
  bool ok;
  bool pending;
  bool failure;
};

class ResultClassification : public testing::TestWithParam<Classification> {};

TEST_P(ResultClassification, ReportsMasksAndClassifies) {
  const Classification& c = GetParam();
  const Result result(c.stored);
  EXPECT_EQ(result.GetCode(), c.reported);
  EXPECT_STREQ(result.GetCodeString(), c.name);
  EXPECT_STREQ(static_cast<const char*>(result), c.name);
  EXPECT_EQ(result.IsOK(), c.ok);
  EXPECT_EQ(result.IsPending(), c.pending);
  EXPECT_EQ(result.IsFailure(), c.failure);
  EXPECT_EQ(result.IsSuccess(), !c.failure);
  // The static forms answer as a Result built from the code.
  EXPECT_STREQ(Result::GetCodeString(c.stored), c.name);
  EXPECT_EQ(Result::IsOK(c.stored), c.ok);
  EXPECT_EQ(Result::IsPending(c.stored), c.pending);
  EXPECT_EQ(Result::IsFailure(c.stored), c.failure);
  EXPECT_EQ(Result::IsSuccess(c.stored), !c.failure);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ResultClassification,
    testing::Values(Classification{0, 0, "OK", true, false, false},
                    Classification{0x10000, 0, "OK", true, false, false},
                    Classification{259, 0xFFFF, "Pending", false, true, false},
                    Classification{0xFFFF, 0xFFFF, "Pending", false, true, false},
                    Classification{0x1FFFF, 0xFFFF, "Pending", false, true, false},
                    Classification{0x10003, 3, "BAD_ADDRESS", false, false, true},
                    Classification{0xFFFF0005, 5, "CANNOT_CREATE_EVENT", false, false, true},
                    Classification{0x1E, 0x1E, "TIMEOUT", false, false, true},
                    Classification{0x29, 0x29, "Unknown result code", false, false, true},
                    Classification{0x103 + 0x10000, 0x103, "Unknown result code", false, false,
                                   true},
                    Classification{0x4002, 0x4002, "CANCEL", false, false, true},
                    Classification{0x0A00, 0x0A00, "TODO", false, false, true}));

TEST(Result, EveryTableRowNamesItsCode) {
  const struct {
    unsigned int code;
    const char* name;
  } rows[] = {{OK, "OK"},
              {RESYNC, "RESYNC"},
              {ADAPTER_ALREADY_CONNECTED, "ADAPTER_ALREADY_CONNECTED"},
              {CORRUPTED_PARAMETER, "CORRUPTED_PARAMETER"},
              {DELETED_RESULT, "DELETED_RESULT"},
              {NOT_INITIALIZED, "NOT_INITIALIZED"},
              {CANT_READ_MANIFEST, "CANT_READ_MANIFEST"},
              {TOO_MANY_CONSECUTIVE_RESENDS, "TOO_MANY_CONSECUTIVE_RESENDS"},
              {GENERIC_ERROR, "GENERIC_ERROR"},
              {PENDING, "Pending"}};
  for (const auto& row : rows) EXPECT_STREQ(Result::GetCodeString(row.code), row.name);
  // Gaps inside the ranges have no row.
  for (unsigned int gap : {0x0101u, 0x0203u, 0x0306u, 0x0602u, 0x0906u, 0x0B04u, 0x4003u}) {
    EXPECT_STREQ(Result::GetCodeString(gap), "Unknown result code") << gap;
  }
}

TEST(Result, PendingComparesAsStoredButCopiesAsReported) {
  const Result pending(259);
  EXPECT_TRUE(pending == 259u);
  EXPECT_FALSE(pending == 0xFFFFu);
  const Result copy(pending);
  EXPECT_TRUE(copy == 0xFFFFu);
  EXPECT_FALSE(copy == 259u);
  // Between results the left side is compared as stored.
  EXPECT_FALSE(pending == Result(0xFFFF));
  EXPECT_TRUE(Result(0xFFFF) == pending);
}

TEST(Result, ComparisonMasksOnlyTheRightHandResult) {
  const Result upper(0x10003);
  const Result three(3);
  EXPECT_TRUE(upper == 3u);
  EXPECT_FALSE(upper == 0x10003u);
  EXPECT_FALSE(upper == three);  // left side compared as stored
  EXPECT_TRUE(three == upper);   // right side compared as reported
  EXPECT_TRUE(upper != three);
  EXPECT_EQ(Result(upper).GetCode(), 3u);
  EXPECT_TRUE(Result(upper) == three);
}

TEST(Result, CombineNeverOverwritesAFailureWithASuccess) {
  const struct {
    unsigned int self;
    unsigned int other;
    unsigned int expected;
  } cases[] = {{OK, TIMEOUT, TIMEOUT}, {TIMEOUT, OK, TIMEOUT}, {TIMEOUT, STATE_ERROR, STATE_ERROR},
               {OK, 0xFFFF, 0xFFFF},   {0xFFFF, OK, OK},       {STATE_ERROR, 259, STATE_ERROR}};
  for (const auto& c : cases) {
    Result self(c.self);
    self |= Result(c.other);
    EXPECT_EQ(self.GetCode(), c.expected) << c.self << " |= " << c.other;
  }
}

TEST(Result, CombineCarriesDescriptionAndOSCodeWithTheCode) {
  Result self(OK);
  self |= Result(TIMEOUT, 7u, "late by %d", 3);
  EXPECT_EQ(self.GetOSCode(), 7u);
  EXPECT_STREQ(self.GetDescription(), "late by 3");

  self |= Result(OK, 9u);  // a success does not replace the failure
  EXPECT_EQ(self.GetCode(), static_cast<unsigned int>(TIMEOUT));
  EXPECT_EQ(self.GetOSCode(), 7u);
  EXPECT_STREQ(self.GetDescription(), "late by 3");
}

TEST(Result, AssignmentCopiesOrDropsTheDescription) {
  Result described(STATE_ERROR, "first");
  Result other(TIMEOUT, "second");
  described = other;
  ASSERT_NE(described.GetDescription(), nullptr);
  EXPECT_STREQ(described.GetDescription(), "second");
  EXPECT_NE(described.GetDescription(), other.GetDescription());  // separate buffers

  described = Result(OK);
  EXPECT_EQ(described.GetDescription(), nullptr);
  EXPECT_TRUE(described.IsOK());
}

TEST(Result, SelfAssignmentKeepsDescriptionAndStoresReportedCode) {
  Result result(259, 5u, "kept");
  Result& alias = result;
  result = alias;
  EXPECT_STREQ(result.GetDescription(), "kept");
  EXPECT_TRUE(result == 0xFFFFu);
  EXPECT_EQ(result.GetOSCode(), 5u);
}

TEST(Result, CopyHasItsOwnBuffer) {
  const Result original(TIMEOUT, "text");
  const Result copy(original);
  EXPECT_STREQ(copy.GetDescription(), "text");
  EXPECT_NE(copy.GetDescription(), original.GetDescription());
}

TEST(Result, SetFormatsAndKeepsTheOSCode) {
  Result result(OK, 42u);
  result.Set(STATE_ERROR, "value %d here", 7);
  EXPECT_EQ(result.GetCode(), static_cast<unsigned int>(STATE_ERROR));
  EXPECT_STREQ(result.GetDescription(), "value 7 here");
  EXPECT_EQ(result.GetOSCode(), 42u);

  const char* buffer = result.GetDescription();
  result.SetDescription("%s", "replaced");
  EXPECT_EQ(result.GetDescription(), buffer);  // the buffer is reused
  EXPECT_STREQ(buffer, "replaced");
  result.SetCode(0x10000 + TIMEOUT);
  EXPECT_EQ(result.GetCode(), static_cast<unsigned int>(TIMEOUT));
  result.SetOSCode(3);
  EXPECT_EQ(result.GetOSCode(), 3u);
}

TEST(Result, DescriptionIsCutAt1023Characters) {
  const std::string exact(1023, 'x');
  EXPECT_EQ(std::strlen(Result(TIMEOUT, "%s", exact.c_str()).GetDescription()), 1023u);

  const std::string longer(5000, 'y');
  const Result cut(TIMEOUT, 1u, "%s%s", longer.c_str(), longer.c_str());
  EXPECT_EQ(std::string(cut.GetDescription()), std::string(1023, 'y'));
}

TEST(Result, NameIsStaticTextNotTheDescription) {
  const char* name = nullptr;
  {
    const Result result(TIMEOUT, "a description");
    name = result;
  }
  EXPECT_STREQ(name, "TIMEOUT");
}

}  // namespace
}  // namespace ReZididAzi
