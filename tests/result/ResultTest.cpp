/*
 * Checks which code a Result stores, which one it reports, and how its description buffer behaves.
 * GetCode turns a stored 259 into 0xFFFF and otherwise keeps the low 16 bits; copying and
 * assigning store that reported code, while comparisons can still see the stored one. A literal
 * table ties codes to names, and a scan of the 16-bit range shows that there are no others. The
 * remaining tests cover combining, formatting, reuse of the buffer and its limit of 1023
 * characters.
 */
#include <ReZididAzi/Result.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace ReZididAzi {
namespace {

TEST(Result, DefaultIsNotInitializedFailure) {
  const Result result;
  EXPECT_EQ(result.GetCode(), 0x605u);
  EXPECT_STREQ(result.GetCodeString(), "NOT_INITIALIZED");
  EXPECT_TRUE(result.IsFailure());
  EXPECT_FALSE(result.IsSuccess());
  // Without a description the pointer is null, not an empty string, so callers must test it before
  // they use it as text.
  EXPECT_EQ(result.GetDescription(), nullptr);
  EXPECT_EQ(result.GetOSCode(), 0u);
}

// One code as passed in, with everything a Result must say about it. There is no column for
// success, because the test derives it from failure.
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
  // Success is the exact opposite of failure, so a pending result counts as a success without
  // being OK.
  EXPECT_EQ(result.IsSuccess(), !c.failure);
  // The static forms answer as a Result built from the code.
  EXPECT_STREQ(Result::GetCodeString(c.stored), c.name);
  // These take the raw code and must reduce it themselves: IsOK(0x10000) is true because the low
  // 16 bits are 0.
  EXPECT_EQ(Result::IsOK(c.stored), c.ok);
  EXPECT_EQ(Result::IsPending(c.stored), c.pending);
  EXPECT_EQ(Result::IsFailure(c.stored), c.failure);
  EXPECT_EQ(Result::IsSuccess(c.stored), !c.failure);
}

// Only the exact value 259 is translated to 0xFFFF, and that happens before masking: 0x103 +
// 0x10000 is 0x10103, which masks to 0x103 and stays an unknown code. 0xFFFF0005 masks to 5 and
// 0x1FFFF to 0xFFFF. A code without a name, such as 0x29, still counts as a failure.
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

// The code table as the library's users know it: every constant, its value
// and its name, written out here rather than taken from the library.
struct CodeRow {
  unsigned int constant;
  unsigned int value;
  const char* name;
};

// The values have gaps, such as 0x0029 to 0x00FF and 0x0602, and the last name is written
// "Pending", unlike its constant. A code added to the library needs a row here, or the scan in
// EveryOtherCodeIsUnknown stops at it.
constexpr CodeRow kCodeRows[] = {
    {OK, 0x0000, "OK"},
    {ABORTED, 0x0001, "ABORTED"},
    {ARGUMENT_TOO_LONG, 0x0002, "ARGUMENT_TOO_LONG"},
    {BAD_ADDRESS, 0x0003, "BAD_ADDRESS"},
    {BUFFER_TOO_SMALL, 0x0004, "BUFFER_TOO_SMALL"},
    {CANNOT_CREATE_EVENT, 0x0005, "CANNOT_CREATE_EVENT"},
    {CANNOT_OPEN_FILE, 0x0006, "CANNOT_OPEN_FILE"},
    {CANNOT_SET_EVENT, 0x0007, "CANNOT_SET_EVENT"},
    {CONSTRUCTOR_FAILED, 0x0008, "CONSTRUCTOR_FAILED"},
    {CORRUPTED_FILE, 0x0009, "CORRUPTED_FILE"},
    {D3D_ERROR, 0x000A, "D3D_ERROR"},
    {DD_ERROR, 0x000B, "DD_ERROR"},
    {DEVICE_ERROR, 0x000C, "DEVICE_ERROR"},
    {DEVICE_RESET, 0x000D, "DEVICE_RESET"},
    {DRIVER_ERROR, 0x000E, "DRIVER_ERROR"},
    {EMPTY_SEQUENCE, 0x000F, "EMPTY_SEQUENCE"},
    {FILE_ERROR, 0x0010, "FILE_ERROR"},
    {INTERNAL_ERROR, 0x0011, "INTERNAL_ERROR"},
    {INVALID_ARGUMENT, 0x0012, "INVALID_ARGUMENT"},
    {NETWORK_ERROR, 0x0013, "NETWORK_ERROR"},
    {NO_AVAILABLE_DATA, 0x0014, "NO_AVAILABLE_DATA"},
    {NO_MORE_ITEM, 0x0015, "NO_MORE_ITEM"},
    {NO_SELECTED_ITEM, 0x0016, "NO_SELECTED_ITEM"},
    {NOT_CONNECTED, 0x0017, "NOT_CONNECTED"},
    {NOT_ENOUGH_MEMORY, 0x0018, "NOT_ENOUGH_MEMORY"},
    {NOT_FOUND, 0x0019, "NOT_FOUND"},
    {NOT_SUPPORTED, 0x001A, "NOT_SUPPORTED"},
    {ERR_OVERFLOW, 0x001B, "ERR_OVERFLOW"},
    {STATE_ERROR, 0x001C, "STATE_ERROR"},
    {THREAD_ERROR, 0x001D, "THREAD_ERROR"},
    {TIMEOUT, 0x001E, "TIMEOUT"},
    {ERR_UNDERFLOW, 0x001F, "ERR_UNDERFLOW"},
    {UNEXPECTED_ERROR, 0x0020, "UNEXPECTED_ERROR"},
    {UNEXPECTED_EXCEPTION, 0x0021, "UNEXPECTED_EXCEPTION"},
    {UNKNOWN_ERROR, 0x0022, "UNKNOWN_ERROR"},
    {UNSUPPORTED_CONVERSION, 0x0023, "UNSUPPORTED_CONVERSION"},
    {OPERATION_PENDING, 0x0024, "OPERATION_PENDING"},
    {IMAGE_ERROR, 0x0025, "IMAGE_ERROR"},
    {CORRUPTED_IMAGE, 0x0026, "CORRUPTED_IMAGE"},
    {MISSING_PACKETS, 0x0027, "MISSING_PACKETS"},
    {RESYNC, 0x0028, "RESYNC"},
    {ADAPTER_ALREADY_CONNECTED, 0x0100, "ADAPTER_ALREADY_CONNECTED"},
    {BAD_INSTALLATION, 0x0200, "BAD_INSTALLATION"},
    {BAD_VERSION, 0x0201, "BAD_VERSION"},
    {BUSY, 0x0202, "BUSY"},
    {COM_ERROR, 0x0300, "COM_ERROR"},
    {CONFIG_MANAGER_ERROR, 0x0301, "CONFIG_MANAGER_ERROR"},
    {CONNECTOR_IS_NOT_PRESENT, 0x0302, "CONNECTOR_IS_NOT_PRESENT"},
    {CORRUPTED_DATA, 0x0303, "CORRUPTED_DATA"},
    {CORRUPTED_NETWORK_CONFIG, 0x0304, "CORRUPTED_NETWORK_CONFIG"},
    {CORRUPTED_PARAMETER, 0x0305, "CORRUPTED_PARAMETER"},
    {DELETED_RESULT, 0x0400, "DELETED_RESULT"},
    {DLL_ERROR, 0x0401, "DLL_ERROR"},
    {DRIVER_KEY_DOES_NOT_EXIST, 0x0402, "DRIVER_KEY_DOES_NOT_EXIST"},
    {INSTALLATION_ERROR, 0x0500, "INSTALLATION_ERROR"},
    {INVALID_DATA_FORMAT, 0x0501, "INVALID_DATA_FORMAT"},
    {INVALID_DEVICE_ANSWER, 0x0502, "INVALID_DEVICE_ANSWER"},
    {INVALID_IO_CTL_CODE, 0x0503, "INVALID_IO_CTL_CODE"},
    {IP_HELPER_ERROR, 0x0504, "IP_HELPER_ERROR"},
    {NETWORK_CONFIG_ERROR, 0x0600, "NETWORK_CONFIG_ERROR"},
    {NETWORK_LINK_DOWN, 0x0601, "NETWORK_LINK_DOWN"},
    {NO_MORE_ENTRY, 0x0603, "NO_MORE_ENTRY"},
    {NOT_IMPLEMENTED, 0x0604, "NOT_IMPLEMENTED"},
    {NOT_INITIALIZED, 0x0605, "NOT_INITIALIZED"},
    {PARAMETER_KEY_DOES_NOT_EXIST, 0x0700, "PARAMETER_KEY_DOES_NOT_EXIST"},
    {REBOOT_NEEDED, 0x0800, "REBOOT_NEEDED"},
    {REGISTRY_ACCESS_ERROR, 0x0801, "REGISTRY_ACCESS_ERROR"},
    {REBOOT_AND_RECALL, 0x0802, "REBOOT_AND_RECALL"},
    {SERVICE_CONTROL_ERROR, 0x0900, "SERVICE_CONTROL_ERROR"},
    {SETUP_API_ERROR, 0x0901, "SETUP_API_ERROR"},
    {STREAM_RESET, 0x0902, "STREAM_RESET"},
    {NO_DRIVER, 0x0903, "NO_DRIVER"},
    {GENICAM_XML_ERROR, 0x0904, "GENICAM_XML_ERROR"},
    {CANT_READ_MANIFEST, 0x0905, "CANT_READ_MANIFEST"},
    {TODO, 0x0A00, "TODO"},
    {TOO_MANY_RESENDS, 0x0B00, "TOO_MANY_RESENDS"},
    {RESENDS_FAILURE, 0x0B01, "RESENDS_FAILURE"},
    {AUTO_ABORTED, 0x0B02, "AUTO_ABORTED"},
    {TOO_MANY_CONSECUTIVE_RESENDS, 0x0B03, "TOO_MANY_CONSECUTIVE_RESENDS"},
    {GENERIC_ERROR, 0x4000, "GENERIC_ERROR"},
    {INVALID_PARAMETER, 0x4001, "INVALID_PARAMETER"},
    {CANCEL, 0x4002, "CANCEL"},
    {PENDING, 0xFFFF, "Pending"},
};

TEST(Result, EveryTableRowHasItsValueAndName) {
  for (const CodeRow& row : kCodeRows) {
    EXPECT_EQ(row.constant, row.value) << row.name;
    // Looks the name up by the literal value, so a constant that moved cannot take its name along
    // unnoticed.
    EXPECT_STREQ(Result::GetCodeString(row.value), row.name);
  }
}

// No code outside the literal table has a name: the table has no extra row.
// (259 reads as 0xFFFF, so it is named "Pending".)
TEST(Result, EveryOtherCodeIsUnknown) {
  // 259 has a name without having a row, so it is put in by hand.
  std::set<unsigned int> named = {259u};
  for (const CodeRow& row : kCodeRows) named.insert(row.value);
  // The counter is wider than 16 bits, so it can pass 0xFFFF and end the loop. Larger codes need
  // no scan, since masking brings them back into this range.
  for (unsigned int code = 0; code <= 0xFFFFu; ++code) {
    if (named.count(code) != 0) continue;
    // ASSERT stops at the first wrong code; a broken lookup could otherwise report tens of
    // thousands of failures.
    ASSERT_STREQ(Result::GetCodeString(code), "Unknown result code") << std::hex << code;
  }
}

TEST(Result, PendingComparesAsStoredButCopiesAsReported) {
  const Result pending(259);
  // Against an integer, a stored 259 is not translated, so it equals 259 and not the 0xFFFF that
  // GetCode reports.
  EXPECT_TRUE(pending == 259u);
  EXPECT_FALSE(pending == 0xFFFFu);
  // The copy stores the reported code, so the same two comparisons give the opposite answers.
  const Result copy(pending);
  EXPECT_TRUE(copy == 0xFFFFu);
  EXPECT_FALSE(copy == 259u);
  // Between results the left side is compared as stored.
  EXPECT_FALSE(pending == Result(0xFFFF));
  // The right side is read as reported, 0xFFFF, and matches. With the operands swapped, as above,
  // 259 meets 0xFFFF and does not: == between results is not symmetric.
  EXPECT_TRUE(Result(0xFFFF) == pending);
}

TEST(Result, ComparisonMasksOnlyTheRightHandResult) {
  const Result upper(0x10003);
  const Result three(3);
  // Against an integer the held code is masked, 0x10003 to 3, but the integer is taken whole, so
  // 0x10003 does not match even the result built from it.
  EXPECT_TRUE(upper == 3u);
  EXPECT_FALSE(upper == 0x10003u);
  EXPECT_FALSE(upper == three);  // left side compared as stored
  EXPECT_TRUE(three == upper);   // right side compared as reported
  EXPECT_TRUE(upper != three);
  // Copying stores the reported 3 and drops the upper bits, so the copy equals three where the
  // original did not.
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
  // Pending counts as a success on both sides: OK replaces a held 0xFFFF, while 259 on the right
  // leaves STATE_ERROR in place.
  for (const auto& c : cases) {
    Result self(c.self);
    self |= Result(c.other);
    EXPECT_EQ(self.GetCode(), c.expected) << c.self << " |= " << c.other;
  }
}

TEST(Result, CombineCarriesDescriptionAndOSCodeWithTheCode) {
  Result self(OK);
  // The failure replaces OK, and its OS code and text come with it, so the three values keep
  // describing the same event.
  self |= Result(TIMEOUT, 7u, "late by %d", 3);
  EXPECT_EQ(self.GetOSCode(), 7u);
  EXPECT_STREQ(self.GetDescription(), "late by 3");

  // Nothing is taken from a success here, not even its OS code 9.
  self |= Result(OK, 9u);  // a success does not replace the failure
  EXPECT_EQ(self.GetCode(), static_cast<unsigned int>(TIMEOUT));
  EXPECT_EQ(self.GetOSCode(), 7u);
  EXPECT_STREQ(self.GetDescription(), "late by 3");
}

TEST(Result, AssignmentCopiesOrDropsTheDescription) {
  Result described(STATE_ERROR, "first");
  Result other(TIMEOUT, "second");
  // The text is copied, so changing or destroying one result does not affect the other.
  described = other;
  ASSERT_NE(described.GetDescription(), nullptr);
  EXPECT_STREQ(described.GetDescription(), "second");
  EXPECT_NE(described.GetDescription(), other.GetDescription());  // separate buffers

  // The source has no description, so the target loses its own and the pointer is null again.
  // QvResult would keep its old text here.
  described = Result(OK);
  EXPECT_EQ(described.GetDescription(), nullptr);
  EXPECT_TRUE(described.IsOK());
}

TEST(Result, SelfAssignmentKeepsDescriptionAndStoresReportedCode) {
  Result result(259, 5u, "kept");
  Result& alias = result;
  // Source and target share one buffer, so the text must not be released or overwritten before it
  // is copied. The code still goes through the reported form: 259 was stored before, 0xFFFF
  // afterwards.
  result = alias;
  EXPECT_STREQ(result.GetDescription(), "kept");
  EXPECT_TRUE(result == 0xFFFFu);
  EXPECT_EQ(result.GetOSCode(), 5u);
}

TEST(Result, CopyHasItsOwnBuffer) {
  const Result original(TIMEOUT, "text");
  const Result copy(original);
  EXPECT_STREQ(copy.GetDescription(), "text");
  // Different pointers show that the two results do not share a buffer that both would have to
  // release.
  EXPECT_NE(copy.GetDescription(), original.GetDescription());
}

TEST(Result, SetFormatsAndKeepsTheOSCode) {
  Result result(OK, 42u);
  // Set takes no OS code, so the 42 given to the constructor stays.
  result.Set(STATE_ERROR, "value %d here", 7);
  EXPECT_EQ(result.GetCode(), static_cast<unsigned int>(STATE_ERROR));
  EXPECT_STREQ(result.GetDescription(), "value 7 here");
  EXPECT_EQ(result.GetOSCode(), 42u);

  // Because the buffer is reused, a pointer kept from GetDescription shows the new text after the
  // next SetDescription. Whoever needs the old text must copy it first.
  const char* buffer = result.GetDescription();
  result.SetDescription("%s", "replaced");
  EXPECT_EQ(result.GetDescription(), buffer);  // the buffer is reused
  EXPECT_STREQ(buffer, "replaced");
  // 0x10000 + TIMEOUT is 0x1001E, which is reported as 0x1E.
  result.SetCode(0x10000 + TIMEOUT);
  EXPECT_EQ(result.GetCode(), static_cast<unsigned int>(TIMEOUT));
  result.SetOSCode(3);
  EXPECT_EQ(result.GetOSCode(), 3u);
}

// A description formatted from the Result's own description: the arguments
// point into the buffer being written.
TEST(Result, DescriptionFormattedFromItsOwnDescription) {
  Result set(TIMEOUT, "first");
  // Formatting straight into the buffer would overwrite "first" while %s is still reading it, so
  // the new text has to be complete before the old one is replaced.
  set.SetDescription("%s: more", set.GetDescription());
  EXPECT_STREQ(set.GetDescription(), "first: more");

  Result viaSet(TIMEOUT, "first");
  // Both arguments are the same pointer, so the old text must still be intact when the second %s
  // is reached.
  viaSet.Set(STATE_ERROR, "%s and %s", viaSet.GetDescription(), viaSet.GetDescription());
  EXPECT_STREQ(viaSet.GetDescription(), "first and first");

  const Result source(TIMEOUT, "first");
  // Here the argument belongs to another result, so source and target do not overlap.
  const Result built(STATE_ERROR, "%s: more", source.GetDescription());
  EXPECT_STREQ(built.GetDescription(), "first: more");

  // Grown past the buffer: cut at 1023 characters, as any description.
  Result grown(TIMEOUT, "%s", std::string(1000, 'g').c_str());
  // The argument is read twice, 1000 characters each time; of the 2000 characters the first 1023
  // are kept.
  grown.SetDescription("%s%s", grown.GetDescription(), grown.GetDescription());
  EXPECT_EQ(std::string(grown.GetDescription()), std::string(1023, 'g'));
}

TEST(Result, DescriptionIsCutAt1023Characters) {
  const std::string exact(1023, 'x');
  // Exactly at the limit nothing is lost. The temporary Result lives until the full expression
  // ends, so strlen reads a valid buffer.
  EXPECT_EQ(std::strlen(Result(TIMEOUT, "%s", exact.c_str()).GetDescription()), 1023u);

  const std::string longer(5000, 'y');
  // The first argument alone passes the limit, so the cut falls inside it and the second adds
  // nothing. Overlong text is shortened without an error.
  const Result cut(TIMEOUT, 1u, "%s%s", longer.c_str(), longer.c_str());
  EXPECT_EQ(std::string(cut.GetDescription()), std::string(1023, 'y'));
}

TEST(Result, NameIsStaticTextNotTheDescription) {
  const char* name = nullptr;
  {
    const Result result(TIMEOUT, "a description");
    // The conversion to const char* gives the name of the code even when a description is present.
    // The pointer is used after the result is gone, so the name must not live inside it.
    name = result;
  }
  EXPECT_STREQ(name, "TIMEOUT");
}

}  // namespace
}  // namespace ReZididAzi
