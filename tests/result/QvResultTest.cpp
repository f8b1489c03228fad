/*
 * Checks QvResult, whose text is a QvString, against literal codes and against ReZididAzi::Result.
 * Mapping and combining run parameter tables through one test body each. The tests after them
 * follow the description through construction, copying, assignment and |=, where a source holding
 * OK is treated differently from one holding a failure. The last tests make one allocation after
 * another fail inside SetDescription and assignment, and expect the old code and text to survive.
 */
#include <ReZididAzi/QvResult.h>
#include <ReZididAzi/Result.h>
#include <gtest/gtest.h>

#include <new>
#include <ostream>
#include <string>

#include "AllocationProbe.h"

namespace {

using Code = QvResult::Code;

// Copies the characters into a std::string, so that EXPECT_EQ compares contents rather than
// pointers and the text outlives a temporary QvString argument.
std::string Text(const QvString& s) {
  return s.GetAscii();
}

// The public constants against their values, written out here.
TEST(QvResult, CodeConstantsHaveTheirValues) {
  const struct {
    unsigned int constant;
    unsigned int value;
  } rows[] = {
      {Code::OK, 0x0000},
      {Code::NOT_INITIALIZED, 0x0605},
      {Code::ABORTED, 0x0001},
      {Code::NOT_IMPLEMENTED, 0x0604},
      {Code::BUFFER_TOO_SMALL, 0x0004},
      {Code::NO_MORE_ENTRY, 0x0603},
      {Code::CANNOT_OPEN_FILE, 0x0006},
      {Code::INVALID_DATA_FORMAT, 0x0501},
      {Code::FILE_ERROR, 0x0010},
      {Code::CORRUPTED_DATA, 0x0303},
      {Code::NETWORK_ERROR, 0x0013},
      {Code::BAD_VERSION, 0x0201},
      {Code::NO_AVAILABLE_DATA, 0x0014},
      {Code::BUSY, 0x0202},
      {Code::NOT_CONNECTED, 0x0017},
      {Code::REBOOT_NEEDED, 0x0800},
      {Code::NOT_ENOUGH_MEMORY, 0x0018},
      {Code::REBOOT_AND_RECALL, 0x0802},
      {Code::NOT_FOUND, 0x0019},
      {Code::NO_DRIVER, 0x0903},
      {Code::NOT_SUPPORTED, 0x001A},
      {Code::GENICAM_XML_ERROR, 0x0904},
      {Code::ERR_OVERFLOW, 0x001B},
      {Code::CANT_READ_MANIFEST, 0x0905},
      {Code::STATE_ERROR, 0x001C},
      {Code::TOO_MANY_RESENDS, 0x0B00},
      {Code::TIMEOUT, 0x001E},
      {Code::RESENDS_FAILURE, 0x0B01},
      {Code::UNEXPECTED_ERROR, 0x0020},
      {Code::AUTO_ABORTED, 0x0B02},
      {Code::IMAGE_ERROR, 0x0025},
      {Code::TOO_MANY_CONSECUTIVE_RESENDS, 0x0B03},
      {Code::MISSING_PACKETS, 0x0027},
      {Code::GENERIC_ERROR, 0x4000},
      {Code::PENDING, 0xFFFF},
      {Code::INVALID_PARAMETER, 0x4001},
      {Code::CANCEL, 0x4002},
  };
  for (const auto& row : rows) EXPECT_EQ(row.constant, row.value) << std::hex << row.value;
}

// One code as passed in and the code that GetCode must give back afterwards.
struct MappingCase {
  unsigned int given;
  unsigned int held;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MappingCase. The row for 259 prints as "0x103 holds 0x4000".
void PrintTo(const MappingCase& c, std::ostream* os) {
  *os << std::hex << "0x" << c.given << " holds 0x" << c.held;
}

class Mapping : public ::testing::TestWithParam<MappingCase> {};

// The constructor and SetCode must replace codes by the same rule, so each row goes through both.
TEST_P(Mapping, CodesOutsideTheLegacySetAreReplaced) {
  const MappingCase& c = GetParam();
  EXPECT_EQ(QvResult(c.given).GetCode(), c.held);
  QvResult set;
  set.SetCode(c.given);
  EXPECT_EQ(set.GetCode(), c.held);
}

// A code outside the held set becomes one of two codes: INVALID_ARGUMENT (0x12) and
// UNEXPECTED_EXCEPTION (0x21) give INVALID_PARAMETER (0x4001), the others here GENERIC_ERROR
// (0x4000). That includes codes with a public constant, such as BUSY. 0x10000 | TIMEOUT is
// 0x1001E, which is not in the set although its low 16 bits are.
INSTANTIATE_TEST_SUITE_P(
    QvResult, Mapping,
    ::testing::Values(MappingCase{Code::OK, Code::OK}, MappingCase{Code::TIMEOUT, Code::TIMEOUT},
                      MappingCase{Code::PENDING, Code::PENDING},
                      MappingCase{Code::CANCEL, Code::CANCEL},
                      MappingCase{Code::NOT_INITIALIZED, Code::NOT_INITIALIZED},
                      MappingCase{Code::TOO_MANY_CONSECUTIVE_RESENDS,
                                  Code::TOO_MANY_CONSECUTIVE_RESENDS},
                      MappingCase{ReZididAzi::INVALID_ARGUMENT, Code::INVALID_PARAMETER},
                      MappingCase{ReZididAzi::UNEXPECTED_EXCEPTION, Code::INVALID_PARAMETER},
                      MappingCase{Code::FILE_ERROR, Code::GENERIC_ERROR},
                      MappingCase{Code::BUSY, Code::GENERIC_ERROR},
                      MappingCase{Code::NOT_SUPPORTED, Code::GENERIC_ERROR},
                      MappingCase{Code::ERR_OVERFLOW, Code::GENERIC_ERROR},
                      MappingCase{Code::UNEXPECTED_ERROR, Code::GENERIC_ERROR},
                      MappingCase{ReZididAzi::DELETED_RESULT, Code::GENERIC_ERROR},
                      MappingCase{0x29, Code::GENERIC_ERROR},
                      // The whole value is looked at, before any masking.
                      MappingCase{259, Code::GENERIC_ERROR},
                      MappingCase{0x10000 | Code::TIMEOUT, Code::GENERIC_ERROR},
                      MappingCase{0x10000, Code::GENERIC_ERROR},
                      MappingCase{0x10000 | ReZididAzi::INVALID_ARGUMENT, Code::GENERIC_ERROR},
                      MappingCase{0xFFFFFFFF, Code::GENERIC_ERROR}));

TEST(QvResult, ConstantsAreTheSharedCodes) {
  EXPECT_EQ(Code::NOT_INITIALIZED, static_cast<unsigned int>(ReZididAzi::NOT_INITIALIZED));
  EXPECT_EQ(Code::PENDING, static_cast<unsigned int>(ReZididAzi::PENDING));
  EXPECT_EQ(Code::GENERIC_ERROR, static_cast<unsigned int>(ReZididAzi::GENERIC_ERROR));
  // Bound to a reference: needs the exported definition.
  const unsigned int& timeout = Code::TIMEOUT;
  // Reads the value through the reference, so the constant needs an address and not just a value
  // known to the compiler.
  EXPECT_EQ(timeout, 0x1Eu);
}

// With no description the text reads as empty, where Result::GetDescription returns null.
TEST(QvResult, DefaultIsNotInitializedWithoutDescription) {
  const QvResult r;
  EXPECT_EQ(r.GetCode(), Code::NOT_INITIALIZED);
  EXPECT_TRUE(r.IsFailure());
  EXPECT_EQ(Text(r.GetDescription()), "");
  EXPECT_EQ(Text(r.GetCodeString()), "NOT_INITIALIZED");
}

TEST(QvResult, ClassificationAgreesWithResult) {
  // These codes are held unchanged by QvResult, so both types start from the same code. BUSY would
  // not do: QvResult turns it into GENERIC_ERROR while Result keeps it.
  for (const unsigned int code : {Code::OK, Code::PENDING, Code::TIMEOUT, Code::GENERIC_ERROR}) {
    const QvResult legacy(code);
    const ReZididAzi::Result current(code);
    EXPECT_EQ(legacy.IsOK(), current.IsOK()) << code;
    EXPECT_EQ(legacy.IsSuccess(), current.IsSuccess()) << code;
    EXPECT_EQ(legacy.IsFailure(), current.IsFailure()) << code;
    EXPECT_EQ(legacy.IsPending(), current.IsPending()) << code;
    EXPECT_STREQ(static_cast<const char*>(legacy), current.GetCodeString()) << code;
  }
  EXPECT_TRUE(QvResult(Code::PENDING).IsPending());
  // Pending counts as a success although it is not OK, so IsSuccess alone does not tell that the
  // work is finished.
  EXPECT_TRUE(QvResult(Code::PENDING).IsSuccess());
  EXPECT_EQ(Text(QvResult(Code::PENDING).GetCodeString()), "Pending");
}

TEST(QvResult, ComparisonWithIntegersUsesTheReportedCode) {
  const QvResult timeout(Code::TIMEOUT);
  // The integer is reduced before it is compared: 0x1001E loses its upper bits and matches
  // TIMEOUT, 0x1E.
  EXPECT_TRUE(timeout == (0x10000u | Code::TIMEOUT));
  EXPECT_FALSE(timeout != (0x10000u | Code::TIMEOUT));
  EXPECT_TRUE(timeout == Code::TIMEOUT);
  EXPECT_TRUE(timeout != Code::OK);
  // In a comparison 259 reads as PENDING, 0xFFFF. Passed to the constructor, the same number would
  // become GENERIC_ERROR.
  EXPECT_TRUE(QvResult(Code::PENDING) == 259u);
  EXPECT_TRUE(QvResult(Code::PENDING) == 0xFFFFu);
  EXPECT_TRUE(timeout == QvResult(Code::TIMEOUT));
  EXPECT_TRUE(timeout != QvResult(Code::OK));
  // BUSY was already replaced when the left side was built, so two different arguments end up
  // equal.
  EXPECT_TRUE(QvResult(Code::BUSY) == QvResult(Code::GENERIC_ERROR));
}

TEST(QvResult, NameIsStaticText) {
  const char* name = nullptr;
  {
    const QvResult r(Code::NOT_FOUND);
    // The implicit conversion yields the name of the code. The pointer is read after r is
    // destroyed, so it must not point into the object.
    name = r;
  }
  EXPECT_STREQ(name, "NOT_FOUND");
}

TEST(QvResult, DescriptionIsAlwaysAttachedByTheConstructor) {
  // The constructor keeps the text even for OK; it is copying and assigning that treat OK
  // differently.
  const QvResult ok(Code::OK, QvString("x"));
  EXPECT_EQ(Text(ok.GetDescription()), "x");
  // Replacing the code does not cost the text. The single wide character E9 comes back from
  // GetAscii as two bytes, C3 A9, its UTF-8 form.
  const QvResult busy(Code::BUSY, QvString(L"\xE9"));
  EXPECT_EQ(busy.GetCode(), Code::GENERIC_ERROR);
  EXPECT_EQ(Text(busy.GetDescription()), "\xC3\xA9");
}

TEST(QvResult, CopyOfOkHasNoDescription) {
  const QvResult ok(Code::OK, QvString("x"));
  // Copying a result that holds OK leaves its text behind, so a note attached to a success is lost
  // as soon as the result is copied.
  const QvResult copy(ok);
  EXPECT_EQ(copy.GetCode(), Code::OK);
  EXPECT_EQ(Text(copy.GetDescription()), "");
}

TEST(QvResult, CopyOfAFailureAlwaysHasADescription) {
  const QvResult withText(Code::TIMEOUT, QvString("late"));
  EXPECT_EQ(Text(QvResult(withText).GetDescription()), "late");
  const QvResult without(Code::TIMEOUT);
  const QvResult copy(without);
  EXPECT_EQ(copy.GetCode(), Code::TIMEOUT);
  EXPECT_EQ(Text(copy.GetDescription()), "");
  // A copy of its copy still has one: assigning OK over it keeps it.
  QvResult target(copy);
  // Assigning OK changes only the code, so whatever description the target had stays attached.
  target = QvResult(Code::OK);
  EXPECT_EQ(Text(target.GetDescription()), "");
}

TEST(QvResult, AssigningOkKeepsTheDescription) {
  QvResult r(Code::TIMEOUT, QvString("late"));
  // The old text outlives the failure it described. Code that reads the description must therefore
  // look at the code first.
  r = QvResult(Code::OK);
  EXPECT_EQ(r.GetCode(), Code::OK);
  EXPECT_EQ(Text(r.GetDescription()), "late");
}

TEST(QvResult, AssigningAFailureReplacesTheDescription) {
  QvResult r(Code::TIMEOUT, QvString("late"));
  r = QvResult(Code::STATE_ERROR, QvString("state"));
  EXPECT_EQ(r.GetCode(), Code::STATE_ERROR);
  EXPECT_EQ(Text(r.GetDescription()), "state");
  // A failure without text still replaces the old one: "state" gives way to an empty text rather
  // than staying beside ABORTED.
  r = QvResult(Code::ABORTED);
  EXPECT_EQ(r.GetCode(), Code::ABORTED);
  EXPECT_EQ(Text(r.GetDescription()), "");
  // The target starts without a description, so this assignment has to attach one instead of
  // overwriting one.
  QvResult fresh;
  fresh = QvResult(Code::CANCEL, QvString("c"));
  EXPECT_EQ(Text(fresh.GetDescription()), "c");
  // The reference makes source and target the same object without a literal self-assignment, which
  // compilers warn about. The text must not be cleared before it is read.
  const QvResult& self = fresh;
  fresh = self;
  EXPECT_EQ(Text(fresh.GetDescription()), "c");
  EXPECT_EQ(fresh.GetCode(), Code::CANCEL);
}

struct CombineCase {
  unsigned int mine;
  unsigned int other;
  unsigned int result;
};

void PrintTo(const CombineCase& c, std::ostream* os) {
  *os << std::hex << "0x" << c.mine << " |= 0x" << c.other;
}

class Combine : public ::testing::TestWithParam<CombineCase> {};

// Only the code can move across. When TIMEOUT replaces OK, the result holds the new code beside
// its own text "a", so after |= the description may belong to an earlier code. Result::operator|=
// differs: it takes the description along.
TEST_P(Combine, AFailureIsNeverOverwrittenByASuccess) {
  const CombineCase& c = GetParam();
  QvResult r(c.mine, QvString("a"));
  r |= QvResult(c.other, QvString("b"));
  EXPECT_EQ(r.GetCode(), c.result);
  EXPECT_EQ(Text(r.GetDescription()), "a") << "descriptions are not touched";
}

// A failure on the right replaces whatever is held, so the later of two failures wins. A success
// on the right replaces only a success: PENDING |= OK gives OK, but TIMEOUT |= PENDING stays
// TIMEOUT.
INSTANTIATE_TEST_SUITE_P(
    QvResult, Combine,
    ::testing::Values(CombineCase{Code::OK, Code::TIMEOUT, Code::TIMEOUT},
                      CombineCase{Code::TIMEOUT, Code::OK, Code::TIMEOUT},
                      CombineCase{Code::TIMEOUT, Code::STATE_ERROR, Code::STATE_ERROR},
                      CombineCase{Code::OK, Code::PENDING, Code::PENDING},
                      CombineCase{Code::PENDING, Code::OK, Code::OK},
                      CombineCase{Code::TIMEOUT, Code::PENDING, Code::TIMEOUT}));

TEST(QvResult, SetDescriptionReusesOrAttaches) {
  QvResult r(Code::OK);
  r.SetDescription(QvString("one"));
  EXPECT_EQ(Text(r.GetDescription()), "one");
  // The first call found no description and had to attach one; this one meets the text "one" and
  // must replace it without touching the code.
  r.SetDescription(QvString("two"));
  EXPECT_EQ(Text(r.GetDescription()), "two");
  EXPECT_EQ(r.GetCode(), Code::OK);
}

// Runs `change` with the n-th allocation failing, for n = 0, 1, ... until it
// succeeds; after every failure `unchanged` must still hold.
template <typename Make, typename Change, typename Check>
void SweepAllocationFailures(Make make, Change change, Check unchanged) {
  for (long n = 0;; ++n) {
    // Each round starts from a fresh result, built before the failure is armed, so only
    // allocations made by the change can fail. A change with two allocations fails at n = 0 and n
    // = 1, then succeeds at n = 2 and ends the loop.
    QvResult r = make();
    try {
      // Declared inside the try block, so unwinding destroys it before the handler runs and the
      // checks below can allocate normally.
      const rztest::FailingAllocation failing(n);
      change(r);
      EXPECT_GT(n, 0) << "the change allocated nothing, so no failure was tried";
      return;
    } catch (const std::bad_alloc&) {
    }
    unchanged(r);
    // Ends the loop if the change keeps throwing however late the failure comes. ASSERT_LT returns
    // from the function, which must therefore return void.
    ASSERT_LT(n, 100) << "never succeeded";
  }
}

// The temporary std::string lives until the end of the full expression, so its pointer is valid
// while the QvString is built. Building it here keeps that work out of the failing region.
const QvString kLong(std::string(200, 'n').c_str());

TEST(QvResult, FailedSetDescriptionLeavesTheDescription) {
  if (!rztest::kProbeReachesLibrary) GTEST_SKIP() << rztest::kProbeUnreachable;
  SweepAllocationFailures([] { return QvResult(Code::TIMEOUT, QvString("late")); },
                          [](QvResult& r) { r.SetDescription(kLong); },
                          [](const QvResult& r) {
                            EXPECT_EQ(Text(r.GetDescription()), "late");
                            EXPECT_EQ(r.GetCode(), Code::TIMEOUT);
                          });
  // The second sweep starts without a description, so it covers attaching one, where the first
  // covers replacing one.
  SweepAllocationFailures([] { return QvResult(Code::TIMEOUT); },
                          [](QvResult& r) { r.SetDescription(kLong); },
                          [](const QvResult& r) { EXPECT_EQ(Text(r.GetDescription()), ""); });
}

TEST(QvResult, FailedAssignmentLeavesTheResult) {
  if (!rztest::kProbeReachesLibrary) GTEST_SKIP() << rztest::kProbeUnreachable;
  // Built outside the sweep, so the failures strike the assignment and not the making of its
  // source. The code must stay TIMEOUT as well, which means nothing may be stored before the last
  // allocation has succeeded.
  const QvResult source(Code::STATE_ERROR, kLong);
  SweepAllocationFailures([] { return QvResult(Code::TIMEOUT, QvString("late")); },
                          [&source](QvResult& r) { r = source; },
                          [](const QvResult& r) {
                            EXPECT_EQ(Text(r.GetDescription()), "late");
                            EXPECT_EQ(r.GetCode(), Code::TIMEOUT);
                          });
  SweepAllocationFailures([] { return QvResult(Code::TIMEOUT); },
                          [&source](QvResult& r) { r = source; },
                          [](const QvResult& r) {
                            EXPECT_EQ(Text(r.GetDescription()), "");
                            EXPECT_EQ(r.GetCode(), Code::TIMEOUT);
                          });
}

}  // namespace
