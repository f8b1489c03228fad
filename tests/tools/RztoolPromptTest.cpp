// rztool bf's password prompt on a terminal: the bell and the prompt go to
// the terminal, never to standard output, the password is not echoed, and
// what cannot key the cipher is said.
#include <ReZididAzi/Blowfish.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ChildProcess.h"
#include "PseudoTerminal.h"

namespace {

namespace fs = std::filesystem;

// Drives the real rztool binary through a pseudo terminal and checks what someone typing a
// password would meet. Each test lets StartEncrypt launch the tool and wait for this prompt, types
// an answer, and collects the exit status. It then judges the terminal's transcript, the echo
// setting or the files left in the temporary directory, which the fixture holds separately for
// each test.
const std::string kPrompt = "\aEnter your password: ";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string content;
  char block[4096];
  // The last read is normally short and fails the stream, so gcount decides whether bytes remain:
  // a 64-byte file fails the first read yet still yields 64.
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    content.append(block, static_cast<size_t>(in.gcount()));
  }
  return content;
}

class RztoolPrompt : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mTerminal.IsOpen());
    // 64 bytes are eight whole cipher blocks; a size such as 60 would be refused before any prompt
    // appears. The temporary stream closes with this statement, so the content is written before
    // the tool starts.
    std::ofstream(Plain(), std::ios::binary) << std::string(64, 'p');
  }
  std::string Plain() const {
    return (mDir.Path() / "plain").string();
  }
  std::string In(const char* name) const {
    return (mDir.Path() / name).string();
  }
  // bf encrypt of the plain file into "sealed", standard output into "stdout".
  void StartEncrypt() {
    ASSERT_TRUE(mTerminal.Start({RZ_TOOL, "bf", "encrypt", Plain(), In("sealed")}, In("stdout")));
    mTerminal.ReadUntil(kPrompt);
  }

  rztest::TempDir mDir;
  rztest::PseudoTerminal mTerminal;
};

TEST_F(RztoolPrompt, ThePromptIsOnTheTerminalAndNotOnStandardOutput) {
  StartEncrypt();
  ASSERT_TRUE(mTerminal.Type("secret\n"));
  const int status = mTerminal.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << mTerminal.Shown();
  EXPECT_NE(mTerminal.Shown().find(kPrompt), std::string::npos) << mTerminal.Shown();
  EXPECT_EQ(mTerminal.Shown().find("secret"), std::string::npos) << mTerminal.Shown();
  EXPECT_EQ(ReadAll(In("stdout")), "");
  std::string expected(64, 'p');
  // Encrypts in place with the typed word minus its line feed, which ends the input and is no part
  // of the key.
  Blowfish("secret").Encrypt(expected.data(), static_cast<uint32_t>(expected.size()));
  EXPECT_EQ(ReadAll(In("sealed")), expected);
  EXPECT_TRUE(mTerminal.EchoIsOn());
}

TEST_F(RztoolPrompt, APasswordTooLongForThePromptIsSaid) {
  StartEncrypt();
  // One character over the limit of 56; the line feed is not counted.
  ASSERT_TRUE(mTerminal.Type(std::string(57, 'k') + "\n"));
  mTerminal.ReadUntil("nothing ciphered");
  const int status = mTerminal.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << mTerminal.Shown();
  EXPECT_NE(mTerminal.Shown().find("longer than 56 characters"), std::string::npos)
      << mTerminal.Shown();
  EXPECT_FALSE(fs::exists(In("sealed")));
}

TEST_F(RztoolPrompt, CtrlCAtThePromptGivesTheEchoBack) {
  StartEncrypt();
  ASSERT_FALSE(mTerminal.EchoIsOn());
  // No line feed follows: the terminal turns the byte 3 into SIGINT while the tool is still
  // waiting for the rest of the line.
  ASSERT_TRUE(mTerminal.Type("sec\x03"));
  const int status = mTerminal.Wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_TRUE(mTerminal.EchoIsOn());
}

}  // namespace
