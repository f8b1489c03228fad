// The configuration file's line format and its reading in pieces.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "log/ConfigurationReader.h"

namespace ReZididAzi::detail {
namespace {

// Pins down how configuration text becomes properties and findings, from single lines up to whole
// files. Tables drive ParseConfigurationLine, the decoding in ConfigurationReader,
// DefaultAppendersToUtf8, DiagnoseConfigurationLine and ReadConfigurationFile, while separate
// fixtures write real files to test piece lengths and files that change under the reader. The
// layers lean on each other: a piece that the reader cuts off is parsed as a line of its own,
// which is why an overlong line shows up again as findings in the whole-file cases. Each case that
// needs a file writes it into a temporary folder and closes it before the reader opens it.
struct LineCase {
  const char* name;
  std::wstring line;
  bool used;
  std::wstring key;
  std::wstring value;
};

// GoogleTest finds PrintTo through the namespace of its argument and calls it to show a parameter.
// Without it a failing case would be shown by its raw contents instead of its name.
void PrintTo(const LineCase& c, std::ostream* out) {
  *out << c.name;
}

class ConfigurationLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ConfigurationLine, GivesItsKeyAndValue) {
  const LineCase& c = GetParam();
  // Both outputs start with old text, so a parse that appended to them or left one untouched would
  // fail the comparison. For a line that is not used the outputs are not compared, so callers have
  // to go by the return value.
  std::wstring key = L"stale";
  std::wstring value = L"stale";
  EXPECT_EQ(ParseConfigurationLine(c.line, key, value), c.used);
  if (c.used) {
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(value, c.value);
  }
}

// The first '=' splits the line, and '#', a carriage return, a line feed or a NUL ends it. Nothing
// is trimmed: "key=value # note" gives the value "value " with its blank. The end is found before
// the split, so "ke\ry=value" has no '=' left and is not used. The NUL case passes its length, 11,
// because a string built from the literal alone would stop at the NUL. Names become part of the
// test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigurationLine,
    ::testing::Values(
        LineCase{"Plain", L"log4j.rootLogger=INFO, F\n", true, L"log4j.rootLogger", L"INFO, F"},
        LineCase{"NoLineEnd", L"a=b", true, L"a", L"b"},
        LineCase{"BlanksAroundEquals", L"key = value\n", true, L"key ", L" value"},
        LineCase{"TrailingBlankBeforeComment", L"key=value # note\n", true, L"key", L"value "},
        LineCase{"CommentInsideValue", L"key=va#lue\n", true, L"key", L"va"},
        LineCase{"CommentLine", L"# key=value\n", false, L"", L""},
        LineCase{"CommentAfterBlank", L"  #key=value\n", false, L"", L""},
        LineCase{"NoEquals", L"just words\n", false, L"", L""},
        LineCase{"EmptyKey", L"=value\n", false, L"", L""},
        LineCase{"EmptyValue", L"key=\n", false, L"", L""},
        LineCase{"OnlyEquals", L"=\n", false, L"", L""},
        LineCase{"EmptyLine", L"\n", false, L"", L""},
        LineCase{"BlankValue", L"key= \n", true, L"key", L" "},
        // Every '=' after the first belongs to the value.
        LineCase{"SecondEquals", L"k=ab=c\n", true, L"k", L"ab=c"},
        LineCase{"SecondEqualsLonger", L"k=a=bcd\n", true, L"k", L"a=bcd"},
        LineCase{"ThirdEquals", L"k=abc=d=e\n", true, L"k", L"abc=d=e"},
        LineCase{"DoubleEquals", L"k==v\n", true, L"k", L"=v"},
        LineCase{"TrailingEquals", L"k=v=\n", true, L"k", L"v="},
        LineCase{"OnlyFurtherEquals", L"k==\n", true, L"k", L"="},
        LineCase{"PatternWithEquals", L"log4j.p=key=%m%n\n", true, L"log4j.p", L"key=%m%n"},
        LineCase{"PatternWithBlankEquals", L"log4j.p=%p %c = %m%n\n", true, L"log4j.p",
                 L"%p %c = %m%n"},
        LineCase{"PatternWithColons", L"log4j.p=%d{HH:mm:ss} %c: %m%n\n", true, L"log4j.p",
                 L"%d{HH:mm:ss} %c: %m%n"},
        LineCase{"CarriageReturnEnds", L"key=value\r\n", true, L"key", L"value"},
        LineCase{"LoneCarriageReturnEnds", L"key=val\rue\n", true, L"key", L"val"},
        LineCase{"CarriageReturnInKey", L"ke\ry=value\n", false, L"", L""},
        LineCase{"NulEnds", std::wstring(L"key=va\0lue\n", 11), true, L"key", L"va"},
        LineCase{"NonAscii", L"caf\u00e9=\u2713 \U0001F4F7\n", true, L"caf\u00e9",
                 L"\u2713 \U0001F4F7"},
        LineCase{"ReferenceKept", L"file=$(HOME)/x.log\n", true, L"file", L"$(HOME)/x.log"}),
    [](const ::testing::TestParamInfo<LineCase>& p) { return p.param.name; });

class ConfigurationPieces : public ::testing::Test {
 protected:
  // Writes the bytes to a file and returns what ReadPiece gives until it returns false. The check
  // on Open is an EXPECT because GoogleTest's ASSERT macros return without a value and so cannot
  // stand in a function that returns a vector.
  std::vector<std::wstring> Pieces(const std::string& bytes) {
    const std::string path = (mDir.Path() / "pieces.logcfg").string();
    // Binary mode keeps carriage returns and line feeds as given. The stream is a temporary that
    // is flushed and closed at the end of this statement, so the reader below finds the whole
    // file.
    std::ofstream(path, std::ios::binary) << bytes;
    ConfigurationReader reader;
    EXPECT_TRUE(reader.Open(path));
    std::vector<std::wstring> pieces;
    for (std::wstring piece; reader.ReadPiece(piece);) pieces.push_back(piece);
    return pieces;
  }

 private:
  // GoogleTest makes a new fixture for each test, so the fixed file name in Pieces cannot clash
  // between tests. A second call within one test overwrites the file of the first.
  rztest::TempDir mDir;
};

// The line feed stays in the piece, which is how a caller can tell a finished line from one cut by
// length or by the end of the file. An empty line is a piece of its own, and a last line without a
// line feed is still delivered.
TEST_F(ConfigurationPieces, LinesKeepTheirLineFeed) {
  EXPECT_EQ(Pieces("a=b\nc=d\n\nlast"),
            (std::vector<std::wstring>{L"a=b\n", L"c=d\n", L"\n", L"last"}));
}

// Only the pair CR LF is folded into a line feed. A lone carriage return neither ends the piece
// nor is dropped, so ParseConfigurationLine still sees it and ends the line there.
TEST_F(ConfigurationPieces, CrLfReadsAsLfAndALoneCrStays) {
  EXPECT_EQ(Pieces("a=b\r\nc\rd\n"), (std::vector<std::wstring>{L"a=b\n", L"c\rd\n"}));
}

TEST_F(ConfigurationPieces, LongLinesComeIn2047CharacterPieces) {
  // 4094 + 10 = 4104 characters and a line feed: two full pieces of 2047, then the 10 left over
  // with the line feed. The line after it starts a fresh piece.
  const std::string line = std::string(2047 * 2 + 10, 'x') + "\n";
  const std::vector<std::wstring> pieces = Pieces(line + "k=v\n");
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[0], std::wstring(2047, L'x'));
  EXPECT_EQ(pieces[1], std::wstring(2047, L'x'));
  EXPECT_EQ(pieces[2], std::wstring(10, L'x') + L"\n");
  EXPECT_EQ(pieces[3], L"k=v\n");
}

// The piece is full before the line feed is reached, so the line feed follows as a piece by
// itself. That does no harm to the properties, since ParseConfigurationLine does not use a line
// that holds only a line feed.
TEST_F(ConfigurationPieces, ALineOfExactly2047CharactersLeavesItsLineFeedAlone) {
  const std::vector<std::wstring> pieces = Pieces(std::string(2047, 'y') + "\nk=v\n");
  EXPECT_EQ(pieces, (std::vector<std::wstring>{std::wstring(2047, L'y'), L"\n", L"k=v\n"}));
}

// 2048 characters take 4096 bytes here. A limit counted in bytes would cut the text after 1023
// characters and in the middle of the next one.
TEST_F(ConfigurationPieces, PiecesCountCharactersNotBytes) {
  std::string line;
  for (int i = 0; i < 2048; ++i) line += "\xC3\xA9";  // U+00E9, two bytes each
  const std::vector<std::wstring> pieces = Pieces(line);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], std::wstring(2047, L'\u00e9'));
  EXPECT_EQ(pieces[1], L"\u00e9");
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::wstring text;
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
  *out << c.name;
}

// Derives from the fixture for its Pieces helper and from WithParamInterface for the parameter;
// TestWithParam would bring in a second Test base.
class ConfigurationDecoding : public ConfigurationPieces,
                              public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(ConfigurationDecoding, EachIllFormedSubpartIsOneReplacement) {
  const DecodeCase& c = GetParam();
  const std::vector<std::wstring> pieces = Pieces(c.bytes);
  // None of the cases holds a line feed or nears 2047 characters, so the whole text has to arrive
  // in one piece, and pieces[0] exists below.
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0], c.text);
}

// A sequence cut off after a valid start becomes one U+FFFD: E2 82 before 'z' gives one, and so
// does F0 9F 93 at the end of the file. Where the second byte cannot follow the first, each byte
// is replaced by itself: ED A0 80 gives three and F4 90 80 80 gives four. A hexadecimal escape
// takes every hexadecimal digit after it, so the letters placed right behind one, such as 'z' and
// 'k', must not be such digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigurationDecoding,
    ::testing::Values(DecodeCase{"Ascii", "key=value", L"key=value"},
                      DecodeCase{"TwoThreeFour", "\xC3\xA9\xE2\x9C\x93\xF0\x9F\x93\xB7",
                                 L"\u00e9\u2713\U0001F4F7"},
                      DecodeCase{"LoneContinuation", "a\x80z", L"a\uFFFDz"},
                      DecodeCase{"OverlongTwo", "\xC0\xAF", L"\uFFFD\uFFFD"},
                      DecodeCase{"TruncatedThree", "\xE2\x82z", L"\uFFFDz"},
                      DecodeCase{"Surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
                      DecodeCase{"AboveMax", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
                      DecodeCase{"InvalidBytes", "\xFF\xFE", L"\uFFFD\uFFFD"},
                      DecodeCase{"TruncatedAtEnd", "ok\xF0\x9F\x93", L"ok\uFFFD"},
                      DecodeCase{"Nul", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
                      // Skipped at the start only: no key begins with U+FEFF.
                      DecodeCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBFk=v", L"k=v"},
                      DecodeCase{"ByteOrderMarkLaterKept", "k=\xEF\xBB\xBF", L"k=\uFEFF"},
                      DecodeCase{"HalfAByteOrderMark", "\xEF\xBBk", L"\uFFFDk"}),
    [](const ::testing::TestParamInfo<DecodeCase>& p) { return p.param.name; });

// A folder can be opened for reading on POSIX systems, so Open has to refuse it on its own
// account. After both failures ReadPiece must return false at once, or a loop over the pieces
// would not end.
TEST(ConfigurationReader, MissingFileAndFolderDoNotOpen) {
  rztest::TempDir dir;
  ConfigurationReader reader;
  EXPECT_FALSE(reader.Open((dir.Path() / "missing.logcfg").string()));
  EXPECT_FALSE(reader.Open(dir.Path().string()));
  std::wstring piece;
  EXPECT_FALSE(reader.ReadPiece(piece));
}

// The file as it stood when it was opened, against what reading it gave: a
// writer that cuts it short or adds to it while it is read.
class ConfigurationChange : public ::testing::Test {
 protected:
  // Writes 90890 bytes: 42 fixed characters for each of 2000 lines and 6890 digits for the
  // numbers. The size matters, as the cut to 20000 bytes must fall behind what the first read
  // takes in. The stream closes when SetUp returns, before a test opens the file.
  void SetUp() override {
    std::ofstream out(path);
    for (int i = 0; i < 2000; ++i) out << "log4j.appender.A" << i << ".File=a long enough value\n";
  }
  // Drains the reader before asking for the problem, since a change can only be judged against
  // what was read up to the end. An empty string means that the file was read as it stood at the
  // opening.
  std::string ReadAll(ConfigurationReader& reader) {
    std::wstring piece;
    while (reader.ReadPiece(piece)) {
    }
    return reader.ReadProblem();
  }

  rztest::TempDir dir;
  // Members are initialized in the order of their declaration, so dir has to stay above path.
  const std::string path = (dir.Path() / "big.logcfg").string();
};

TEST_F(ConfigurationChange, AFileReadWholeHasNoProblem) {
  ConfigurationReader reader;
  ASSERT_TRUE(reader.Open(path));
  EXPECT_EQ(ReadAll(reader), "");
}

TEST_F(ConfigurationChange, AFileCutShortWhileReadSaysSo) {
  // Taken before the cut, because the message has to give the size from the opening, 90890, beside
  // the current one.
  const auto size = std::filesystem::file_size(path);
  ConfigurationReader reader;
  ASSERT_TRUE(reader.Open(path));
  std::wstring piece;
  ASSERT_TRUE(reader.ReadPiece(piece));  // the first buffer is in
  // The message expects exactly 20000 bytes read, so this cut has to lie at or beyond the end of
  // the first buffer. A buffer larger than 20000 bytes would already hold text from behind the cut
  // and change the count.
  std::filesystem::resize_file(path, 20000);
  EXPECT_EQ(ReadAll(reader), "changed while it was read (20000 bytes read of " +
                                 std::to_string(size) + " when it was opened, 20000 now)");
}

TEST_F(ConfigurationChange, AFileGrownWhileReadSaysSo) {
  ConfigurationReader reader;
  ASSERT_TRUE(reader.Open(path));
  // The line is added after Open and before the first read, and is on disk when this statement
  // ends. Only the common wording is checked below, so the byte counts in the message are left
  // open.
  std::ofstream(path, std::ios::app) << "log4j.rootLogger=INFO, A0\n";
  EXPECT_NE(ReadAll(reader).find("changed while it was read"), std::string::npos);
}

TEST(ConfigurationReader, EmptyFileGivesNoPiece) {
  rztest::TempDir dir;
  const std::string path = (dir.Path() / "empty.logcfg").string();
  // Creates the empty file through a temporary that closes at once. The braces are needed: with
  // parentheses this would declare a new variable called path. Open must then succeed, which sets
  // an empty file apart from a missing one.
  std::ofstream{path};
  ConfigurationReader reader;
  ASSERT_TRUE(reader.Open(path));
  std::wstring piece;
  EXPECT_FALSE(reader.ReadPiece(piece));
}

}  // namespace
}  // namespace ReZididAzi::detail

namespace ReZididAzi::detail {
namespace {

struct EncodingCase {
  const char* name;
  std::wstring className;
  const wchar_t* namedEncoding;  // null: the file names none
  const wchar_t* expected;       // null: no Encoding is added
};

class AppenderEncoding : public ::testing::TestWithParam<EncodingCase> {};

// Builds the properties as a file would give them, fills in the default and looks at what was
// added. The file's own key is spelled "encoding" and the added one "Encoding", so the case with a
// named encoding shows that the search for an existing one disregards case.
TEST_P(AppenderEncoding, IsUtf8UnlessTheFileNamesOne) {
  const EncodingCase& c = GetParam();
  PropertySet properties;
  properties.Put(L"log4j.appender.A", c.className);
  if (c.namedEncoding != nullptr) properties.Put(L"log4j.appender.A.encoding", c.namedEncoding);
  DefaultAppendersToUtf8(properties);
  // Find tells the two spellings apart, so null here means that nothing was added, even when
  // "encoding" is present.
  const std::wstring* const added = properties.Find(L"log4j.appender.A.Encoding");
  if (c.expected == nullptr) {
    EXPECT_EQ(added, nullptr);
  } else {
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(*added, c.expected);
  }
  // An encoding named by the file must also keep its value, not just be spared a second key.
  if (c.namedEncoding != nullptr) {
    EXPECT_EQ(*properties.Find(L"log4j.appender.A.encoding"), c.namedEncoding);
  }
}

// The class decides: file, rolling file and console appenders get UTF-8, also by short name and in
// any case, while SocketAppender is left alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppenderEncoding,
    ::testing::Values(
        EncodingCase{"File", L"org.apache.log4j.FileAppender", nullptr, L"UTF-8"},
        EncodingCase{"Rolling", L"org.apache.log4j.rolling.RollingFileAppender", nullptr, L"UTF-8"},
        EncodingCase{"Console", L"org.apache.log4j.ConsoleAppender", nullptr, L"UTF-8"},
        EncodingCase{"ShortNameAnyCase", L"consoleappender", nullptr, L"UTF-8"},
        EncodingCase{"NamedEncodingKept", L"org.apache.log4j.FileAppender", L"ISO-8859-1", nullptr},
        EncodingCase{"OtherAppender", L"org.apache.log4j.net.SocketAppender", nullptr, nullptr}),
    [](const ::testing::TestParamInfo<EncodingCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace ReZididAzi::detail

namespace ReZididAzi::detail {
namespace {

// What one line shows: the kinds found, in order, with their key and text.
struct FindingCase {
  const char* name;
  std::wstring line;
  std::vector<LogFinding> expected;
};

// Fills in the file name and line number that LineFindings passes in, so a case states only the
// kind, key and text. log4cxxReading is not compared by that test; TwoReadings covers it.
LogFinding Found(LogFindingKind kind, const char* key, const char* text = "") {
  return LogFinding{kind, "f.logcfg", 7, key, text, ""};
}

class LineFindings : public ::testing::TestWithParam<FindingCase> {};

TEST_P(LineFindings, NameWhatLog4cxxWillNotReadAsMeant) {
  const FindingCase& c = GetParam();
  // The variables that the cases name; none of them is used elsewhere.
  rztest::SetEnv("RZ_TEST_SET", "/var/log");
  // A variable that is set but empty must be reported just like one that is not set, since either
  // leaves a hole in the value.
  rztest::SetEnv("RZ_TEST_EMPTY", "");
  // Removes a value that the test process may have inherited, which would make the expected
  // EmptyReference findings vanish.
  rztest::UnsetEnv("RZ_TEST_UNSET");
  std::vector<LogFinding> findings;
  DiagnoseConfigurationLine(c.line, "f.logcfg", 7, findings);
  // Stops here on a different count, because the loop below indexes the expected findings by the
  // position of the actual ones.
  ASSERT_EQ(findings.size(), c.expected.size());
  for (std::size_t i = 0; i < findings.size(); ++i) {
    EXPECT_EQ(findings[i].kind, c.expected[i].kind) << i;
    EXPECT_EQ(findings[i].file, "f.logcfg");
    EXPECT_EQ(findings[i].line, 7u);
    EXPECT_EQ(findings[i].key, c.expected[i].key) << i;
    EXPECT_EQ(findings[i].text, c.expected[i].text) << i;
  }
}

using K = LogFindingKind;

// Findings are compared in order, and one line can give several. "%d #%m%n" is cut at '#', and the
// "%d " that remains then ends in a blank. Blanks are judged after references are replaced:
// "$(RZ_TEST_SET) " is reported as "/var/log ", and the two unset references leave "/x.log and ".
// Each use of a variable is reported, so that case names RZ_TEST_UNSET twice. A reference without
// its closing bracket counts as empty although its variable is set. Where a line is not used, the
// key holds the text before the comment, as in "log4j.p=".
INSTANTIATE_TEST_SUITE_P(
    Cases, LineFindings,
    ::testing::Values(
        FindingCase{"Plain", L"log4j.rootLogger=INFO, A\n", {}},
        FindingCase{"CommentLine", L"  # a note\n", {}}, FindingCase{"BlankLine", L" \t\r\n", {}},
        FindingCase{"BlanksAroundEquals",
                    L"log4j.rootLogger = INFO\n",
                    {Found(K::BlankInKey, "log4j.rootLogger ")}},
        FindingCase{"LeadingBlank", L"\tlog4j.a=b\n", {Found(K::BlankInKey, "\tlog4j.a")}},
        FindingCase{
            "OutsideLog4j", L"rootLogger=INFO\n", {Found(K::KeyOutsideLog4j, "rootLogger")}},
        FindingCase{"PrefixInOtherCase",
                    L"Log4j.rootLogger=INFO\n",
                    {Found(K::KeyOutsideLog4j, "Log4j.rootLogger")}},
        FindingCase{
            "CutInsideValue",
            L"log4j.p=%d #%m%n\r\n",
            {Found(K::CutByComment, "log4j.p", "#%m%n"), Found(K::BlankInValue, "log4j.p", "%d ")}},
        FindingCase{"CutBeforeValue",
                    L"log4j.p=#%m\n",
                    {Found(K::CutByComment, "log4j.p=", "#%m"),
                     Found(K::LineIgnored, "log4j.p=", "nothing after '='")}},
        FindingCase{"Words", L"plain words\n", {Found(K::LineIgnored, "plain words", "no '='")}},
        FindingCase{"NoKey", L"=INFO\n", {Found(K::LineIgnored, "=INFO", "nothing before '='")}},
        FindingCase{"UnsetReference",
                    L"log4j.f=$(RZ_TEST_UNSET)/x.log and ${RZ_TEST_UNSET}\n",
                    {Found(K::EmptyReference, "log4j.f", "RZ_TEST_UNSET"),
                     Found(K::EmptyReference, "log4j.f", "RZ_TEST_UNSET"),
                     Found(K::BlankInValue, "log4j.f", "/x.log and ")}},
        FindingCase{"EmptyVariable",
                    L"log4j.f=$(RZ_TEST_EMPTY)/x.log\n",
                    {Found(K::EmptyReference, "log4j.f", "RZ_TEST_EMPTY")}},
        FindingCase{"SetReference", L"log4j.f=$(RZ_TEST_SET)/x.log\n", {}},
        FindingCase{"UnclosedReference",
                    L"log4j.f=a${RZ_TEST_SET\n",
                    {Found(K::EmptyReference, "log4j.f", "RZ_TEST_SET")}},
        FindingCase{"DollarAlone", L"log4j.f=5$ a$\n", {}},
        FindingCase{"BlankBeforeAFile",
                    L"log4j.appender.F.File= out/app.log\n",
                    {Found(K::BlankInValue, "log4j.appender.F.File", " out/app.log")}},
        FindingCase{"BlankAfterAPattern",
                    L"log4j.appender.F.layout.ConversionPattern=%m%n \n",
                    {Found(K::BlankInValue, "log4j.appender.F.layout.ConversionPattern", "%m%n ")}},
        FindingCase{"BlankFromAVariable",
                    L"log4j.appender.F.File=$(RZ_TEST_SET) \n",
                    {Found(K::BlankInValue, "log4j.appender.F.File", "/var/log ")}},
        // Levels, appender names, class names and numbers are trimmed by log4cxx.
        FindingCase{"BlanksInALoggerList", L"log4j.rootLogger= INFO , A \n", {}},
        FindingCase{"BlanksAroundAClass", L"log4j.appender.A= org.apache.log4j.FileAppender\n", {}},
        FindingCase{"BlanksAroundASize", L"log4j.appender.A.MaxFileSize= 10MB \n", {}},
        FindingCase{"BlankOutsideLog4j", L"other= x\n", {Found(K::KeyOutsideLog4j, "other")}},
        // A comment to log4cxx's own reader, and no log4j key here either.
        FindingCase{"BangComment", L"! a note = with an equals sign\n", {}},
        FindingCase{"BangKey", L"!log4j.rootLogger=INFO\n", {}}),
    [](const ::testing::TestParamInfo<FindingCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace ReZididAzi::detail

namespace ReZididAzi::detail {
namespace {

// A whole file as this library and log4cxx's own properties reader read
// it: every finding, in line order, with log4cxx's reading where the two
// differ.
struct Expected {
  // Kind, line and log4cxxReading are what the test compares; the key and text of a finding appear
  // only in the failure message.
  LogFindingKind kind;
  unsigned int line;
  std::string log4cxxReading;
};

// An empty list of findings is a claim of its own: both readers take the file to the same effect,
// and nothing in it deserves a warning.
struct ReadingCase {
  const char* name;
  std::string bytes;
  std::vector<Expected> findings;
};

void PrintTo(const ReadingCase& c, std::ostream* out) {
  *out << c.name;
}

class TwoReadings : public ::testing::TestWithParam<ReadingCase> {};

// Runs the whole path from bytes on disk to findings. Findings do not make ReadConfigurationFile
// fail; it has to return true for every shape in the table, and error is shown only if it does
// not.
TEST_P(TwoReadings, AreNamedWhereTheyDifferInEffect) {
  const ReadingCase& c = GetParam();
  rztest::TempDir dir;
  const std::string path = (dir.Path() / "shape.logcfg").string();
  // Binary mode matters for the cases whose line ends are CR LF or a lone carriage return.
  std::ofstream(path, std::ios::binary) << c.bytes;
  PropertySet properties;
  std::vector<LogFinding> findings;
  std::string error;
  ASSERT_TRUE(ReadConfigurationFile(path, properties, findings, error)) << error;
  // Lists every finding with its line, its kind as a number, key, text and log4cxx's reading, so
  // that a wrong count shows what was found and not only how many.
  std::string all;
  for (const LogFinding& f : findings) {
    all += std::to_string(f.line) + " " + std::to_string(static_cast<int>(f.kind)) + " " + f.key +
           " | " + f.text + " | " + f.log4cxxReading + "\n";
  }
  ASSERT_EQ(findings.size(), c.findings.size()) << all;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    EXPECT_EQ(findings[i].kind, c.findings[i].kind) << all;
    EXPECT_EQ(findings[i].line, c.findings[i].line) << all;
    EXPECT_EQ(findings[i].log4cxxReading, c.findings[i].log4cxxReading) << all;
  }
}

// Kept apart from the table because it is used twice, with LF and with CR LF line ends, and
// neither may give a finding.
constexpr char kManualExample[] =
    "# Set root logger level to DEBUG and its only appender to A1.\n"
    "log4j.rootLogger=DEBUG, A1\n"
    "\n"
    "# A1 is set to be a ConsoleAppender.\n"
    "log4j.appender.A1=org.apache.log4j.ConsoleAppender\n"
    "\n"
    "# A1 uses PatternLayout.\n"
    "log4j.appender.A1.layout=org.apache.log4j.PatternLayout\n"
    "log4j.appender.A1.layout.ConversionPattern=%-4r [%t] %-5p %c %x - %m%n\n";

// Expects text with bare line feeds: a CR LF already in it would come out as CR CR LF.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

using K = LogFindingKind;

INSTANTIATE_TEST_SUITE_P(
    Shapes, TwoReadings,
    ::testing::Values(
        ReadingCase{"ManualExample", kManualExample, {}},
        ReadingCase{"ManualExampleWithCrLf", WithCrLf(kManualExample), {}},
        ReadingCase{"RollingExample",
                    "log4j.rootLogger=debug, stdout, R\n"
                    "log4j.logger.com.foo=WARN\n"
                    "log4j.appender.stdout=org.apache.log4j.ConsoleAppender\n"
                    "log4j.appender.stdout.layout=org.apache.log4j.PatternLayout\n"
                    "# Pattern to output the caller's file name and line number.\n"
                    "log4j.appender.stdout.layout.ConversionPattern=%5p [%t] (%F:%L) - %m%n\n"
                    "log4j.appender.R=org.apache.log4j.RollingFileAppender\n"
                    "log4j.appender.R.File=example.log\n"
                    "log4j.appender.R.MaxFileSize=100KB\n"
                    "! Keep one backup file\n"
                    "log4j.appender.R.MaxBackupIndex=1\n"
                    "log4j.appender.R.layout=org.apache.log4j.PatternLayout\n"
                    "log4j.appender.R.layout.ConversionPattern=%d{yyyy-MM-dd HH:mm:ss} %c = %m%n\n",
                    {}},
        // A tab is a blank to both; escapes in a pattern are read by the layout.
        ReadingCase{"Tabs",
                    "log4j.rootLogger\t=\tINFO, A\n"
                    "log4j.appender.A.layout.ConversionPattern=%d\t%m%n\n"
                    "log4j.appender.B.layout.ConversionPattern=%d\\t%m\\n\n",
                    {{K::BlankInKey, 1, ""}}},
        ReadingCase{"ColonAndBlankSeparators",
                    "log4j.rootLogger: INFO, A\n"
                    "log4j.appender.A org.apache.log4j.ConsoleAppender\n",
                    {{K::LineIgnored, 1, ""},
                     {K::ReadDifferently, 1, "\"log4j.rootLogger\" = \"INFO, A\""},
                     {K::LineIgnored, 2, ""},
                     {K::ReadDifferently, 2,
                      "\"log4j.appender.A\" = \"org.apache.log4j.ConsoleAppender\""}}},
        ReadingCase{
            "ColonInsideTheKey",
            "log4j.appender.A.layout.ConversionPattern:%d=%m\n",
            {{K::ReadDifferently, 1, "\"log4j.appender.A.layout.ConversionPattern\" = \"%d=%m\""}}},
        ReadingCase{"ContinuationLine",
                    "log4j.appender.A.layout.ConversionPattern=%d %p \\\n"
                    "    %c - %m%n\n"
                    "log4j.rootLogger=INFO, \\\n"
                    "log4j.x=A\n",
                    {{K::ReadDifferently, 1,
                      "\"log4j.appender.A.layout.ConversionPattern\" = \"%d %p %c - %m%n\""},
                     {K::LineIgnored, 2, ""},
                     {K::ReadDifferently, 3, "\"log4j.rootLogger\" = \"INFO, log4j.x=A\""},
                     {K::ReadDifferently, 4, "the rest of the value of line 3"}}},
        ReadingCase{"CarriageReturnsAlone",
                    "log4j.rootLogger=INFO, A\r"
                    "log4j.appender.A=org.apache.log4j.ConsoleAppender\r",
                    {{K::ReadDifferently, 1,
                      "\"log4j.appender.A\" = \"org.apache.log4j.ConsoleAppender\""}}},
        ReadingCase{
            "LeadingEquals",
            "log4j.appender.A.layout.ConversionPattern==%m%n\n",
            {{K::ReadDifferently, 1, "\"log4j.appender.A.layout.ConversionPattern\" = \"%m%n\""}}},
        // Doubled backslashes reach a file appender as one either way; a
        // single one is kept here, as a Windows path needs.
        ReadingCase{"WindowsPaths",
                    "log4j.appender.A.File=C:\\\\logs\\\\app.log\n"
                    "log4j.appender.B.File=C:\\logs\\app.log\n"
                    "log4j.appender.C.File=C:\\temp\\new\\run.log\n",
                    {}},
        ReadingCase{"EscapedCharacterElsewhere",
                    "log4j.appender.A.Encoding=UTF\\-8\n",
                    {{K::ReadDifferently, 1, "\"log4j.appender.A.Encoding\" = \"UTF-8\""}}},
        ReadingCase{"ReferenceToAProperty",
                    "log.dir=/var/log/app\n"
                    "log4j.appender.F.File=${log.dir}/app.log\n",
                    {{K::KeyOutsideLog4j, 1, ""},
                     {K::EmptyReference, 2, "the value of property log.dir (line 1)"}}},
        ReadingCase{
            "ByteOrderMark", "\xEF\xBB\xBFlog4j.rootLogger=INFO, A\n", {{K::ByteOrderMark, 1, ""}}},
        ReadingCase{"CommentInsideAValue",
                    "log4j.appender.A.layout.ConversionPattern=%d #%m%n\n",
                    {{K::CutByComment, 1, ""}, {K::BlankInValue, 1, ""}}},
        // As in log4cxx's own test files: its reader drops the blank that
        // makes the switch unreadable here.
        ReadingCase{"BlankBeforeASwitch",
                    "log4j.appender.A.Append= false \n",
                    {{K::ReadDifferently, 1, "\"log4j.appender.A.Append\" = \"false \""}}},
        ReadingCase{"LevelWithItsClass",
                    "log4j.threshold=TRACE#org.apache.log4j.xml.XLevel\n",
                    {{K::CutByComment, 1, ""}}},
        // Read here in pieces of 2047 characters, whole by log4cxx's reader.
        ReadingCase{"LongLine",
                    "log4j.appender.A.layout.ConversionPattern=" + std::string(2100, 'x') + "\n",
                    {{K::LineIgnored, 1, ""},
                     {K::ReadDifferently, 1,
                      "\"log4j.appender.A.layout.ConversionPattern\" = \"" +
                          std::string(2100, 'x') + "\""}}},
        ReadingCase{"KeyGivenTwice",
                    "log4j.rootLogger=INFO, A\n"
                    "log4j.rootLogger=WARN, A\n",
                    {}},
        ReadingCase{"EmptyValues",
                    "log4j.appender.A.File=\n"
                    "log4j.appender.A.Append\n",
                    {{K::LineIgnored, 1, ""}, {K::LineIgnored, 2, ""}}}),
    [](const ::testing::TestParamInfo<ReadingCase>& c) { return std::string(c.param.name); });

// The ByteOrderMark case above checks the finding; this test checks the properties. If the mark
// stayed in the text, the first key would begin with U+FEFF and the lookup by its plain name would
// give null.
TEST(TwoReadings, AByteOrderMarkDoesNotReachTheFirstKey) {
  rztest::TempDir dir;
  const std::string path = (dir.Path() / "bom.logcfg").string();
  std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBFlog4j.rootLogger=INFO, A\n";
  PropertySet properties;
  std::vector<LogFinding> findings;
  std::string error;
  ASSERT_TRUE(ReadConfigurationFile(path, properties, findings, error));
  ASSERT_NE(properties.Find(L"log4j.rootLogger"), nullptr);
  // Lines count from 1, and the mark must not shift that.
  EXPECT_EQ(properties.Line(L"log4j.rootLogger"), 1u);
}

}  // namespace
}  // namespace ReZididAzi::detail
