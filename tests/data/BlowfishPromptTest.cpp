// The Blowfish console prompt in fresh processes: which typed line keys the
// cipher, and how often it asks.
#include <ReZididAzi/Blowfish.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "ChildProcess.h"
#include "PromptScenarioText.h"

namespace {

using rztest::ChildProcess;
using rztest::ChildResult;
using rztest::TempDir;

using prompttest::CountOf;
using prompttest::kPrompt;
using prompttest::SealedLine;

// Each case writes its typed text to a file, runs the scenario program with that file's path as
// its argument and searches the captured output. The prompt must appear as often as the case says,
// and the sealed line for the expected key shows which password was accepted.
struct PromptCase {
  const char* name;
  std::string typed;
  std::string key;  // the password that the cipher must end up with
  size_t prompts;
};

class BlowfishPrompt : public testing::TestWithParam<PromptCase> {};

TEST_P(BlowfishPrompt, KeysFromTheAcceptedLine) {
  const PromptCase& entry = GetParam();
  const TempDir dir;
  const std::string input = (dir.Path() / "typed").string();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // child starts. Binary mode keeps the line ends as written.
  std::ofstream(input, std::ios::binary) << entry.typed;
  ChildProcess child(RZ_BLOWFISH_PROMPT_SCENARIO);
  child.Arg(input);
  const ChildResult result = child.Run();
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(CountOf(result.out, kPrompt), entry.prompts) << result.out;
  EXPECT_NE(result.out.find(SealedLine(entry.key.c_str())), std::string::npos) << result.out;
}

// In LongLineConsumedWhole, leftovers of the 300 characters would be taken as further answers and
// raise the count above 2. TooLongThenEnd is refused at 60 characters, then meets the end of input
// at the second prompt and stays unkeyed.
INSTANTIATE_TEST_SUITE_P(
    Typed, BlowfishPrompt,
    testing::Values(PromptCase{"OneLine", "secret\n", "secret", 1},
                    PromptCase{"Exactly56", std::string(56, 'k') + "\n", std::string(56, 'k'), 1},
                    PromptCase{"57AskedAgain", std::string(57, 'k') + "\nshort\n", "short", 2},
                    PromptCase{"LongLineConsumedWhole", std::string(300, 'k') + "\nok\nnext\n",
                               "ok", 2},
                    PromptCase{"EndOfInputLeavesUnkeyed", "", "", 1},
                    PromptCase{"TooLongThenEnd", std::string(60, 'k'), "", 2},
                    PromptCase{"LastLineWithoutLineEnd", "last", "last", 1}),
    [](const testing::TestParamInfo<PromptCase>& param) { return std::string(param.param.name); });

}  // namespace
