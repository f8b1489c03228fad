// How a lock's name becomes a shared-memory object name, and that names of
// any bytes work and stay inside the shared-memory folder.
#include <ReZididAzi/Mutex.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "ChildProcess.h"
#include "NamedMutexSupport.h"
#include "platform/posix/Sha256.h"
#include "platform/posix/SharedObjectName.h"

namespace {

using ReZididAzi::platform::kSharedNameCapacity;
using ReZididAzi::platform::MapSharedObjectName;

// The uid is fixed here so that the expected names don't depend on who runs the tests. The tests
// at the end that make real mutexes go through SharedFileOf, which maps with geteuid() instead.
constexpr unsigned long kUid = 1000;
const std::string kPrefix = "/rz.1000.";

// The name goes in as a C string, so a zero byte would end it early; names in these tests are
// built without one.
std::string Map(const std::string& name, unsigned long uid = kUid) {
  char out[kSharedNameCapacity];
  EXPECT_TRUE(MapSharedObjectName(name.c_str(), uid, out));
  return out;
}

// Two upper-case digits per byte, high half first: 0x2F gives "2F". This is also the spelling that
// escapes and hashed names use, so results can be compared as text.
std::string Hex(const uint8_t* bytes, size_t size) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
  }
  return text;
}

std::string Sha256Hex(const std::string& data) {
  uint8_t digest[ReZididAzi::platform::kSha256Size];
  ReZididAzi::platform::Sha256(data.data(), data.size(), digest);
  return Hex(digest, sizeof digest);
}

// One harmless path component below the shared-memory folder.
void ExpectSafe(const std::string& mapped) {
  // A failed ASSERT leaves only this helper; the calling test goes on with its next check.
  ASSERT_GE(mapped.size(), kPrefix.size());
  EXPECT_EQ(mapped.compare(0, kPrefix.size(), kPrefix), 0) << mapped;
  // The search starts after the leading slash, which the object name itself needs. A further slash
  // would point into another folder.
  EXPECT_EQ(mapped.find('/', 1), std::string::npos) << mapped;
  // The leading slash is not part of the file name, so it doesn't count against NAME_MAX.
  EXPECT_LE(mapped.size() - 1, static_cast<size_t>(NAME_MAX)) << mapped;
  for (const char c : mapped.substr(1)) {
    // The cast matters for bytes from 0x80 up: where char is signed they would reach isalnum as
    // negative values, which is undefined.
    const bool allowed =
        std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == '~';
    EXPECT_TRUE(allowed) << "byte " << static_cast<int>(static_cast<unsigned char>(c)) << " in "
                         << mapped;
  }
}

TEST(SharedObjectName, Sha256KnownDigests) {
  const struct {
    std::string data;
    const char* digest;
  } cases[] = {
      {"", "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
      {"abc", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
      {std::string(1000000, 'a'),
       "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0"},
  };
  // The message gives the length instead of the data, as one case is a million bytes long.
  for (const auto& c : cases) EXPECT_EQ(Sha256Hex(c.data), c.digest) << c.data.size();
  // Lengths around the block and padding boundaries.
  EXPECT_EQ(Sha256Hex(std::string(55, 'x')), Sha256Hex(std::string(55, 'x')));
  // 55 bytes, the 0x80 padding byte and the 8-byte length fill one 64-byte block exactly; with 56
  // the length moves to a second block.
  EXPECT_NE(Sha256Hex(std::string(55, 'x')), Sha256Hex(std::string(56, 'x')));
  // 64 bytes fill a block by themselves, so all of the padding falls into the next one.
  EXPECT_NE(Sha256Hex(std::string(63, 'x')), Sha256Hex(std::string(64, 'x')));
}

// Letters, digits, '.' and '-' stay as they are; the other bytes shown become '_' and two hex
// digits, '_' and '~' included. ".." may stay because the prefix before it makes it part of a
// longer file name.
TEST(SharedObjectName, Spelling) {
  const struct {
    std::string name;
    std::string component;
  } cases[] = {
      {"Camera-1.lock", "Camera-1.lock"},
      {"/", "_2F"},
      {"..", ".."},
      {"../../etc/passwd", ".._2F.._2Fetc_2Fpasswd"},
      {"a b%c", "a_20b_25c"},
      {"_2F", "_5F2F"},
      {"Global\\Name", "Global_5CName"},
      {"\x01\x1F\x7F\x80\xFF", "_01_1F_7F_80_FF"},
      {"~", "_7E"},
  };
  for (const auto& c : cases) {
    const std::string mapped = Map(c.name);
    EXPECT_EQ(mapped, kPrefix + c.component) << c.name;
    ExpectSafe(mapped);
  }
}

// Zero is left out because it ends a C string. The other 255 bytes are each mapped alone and with
// "0" after them, and all 510 results must differ. An escape without a fixed width would fail
// here: "\x01" followed by "0" would give "_10", the same as byte 0x10.
TEST(SharedObjectName, EveryByteIsSafeAndDistinct) {
  std::set<std::string> seen;
  for (int byte = 1; byte < 256; ++byte) {
    const std::string name{static_cast<char>(byte)};
    const std::string mapped = Map(name);
    ExpectSafe(mapped);
    EXPECT_TRUE(seen.insert(mapped).second) << byte;
    // Escapes must not run into the byte that follows.
    EXPECT_TRUE(seen.insert(Map(name + "0")).second) << byte;
  }
}

TEST(SharedObjectName, EscapesCannotBeForged) {
  // Each pair would meet if '_' stood for itself or an escape were ambiguous.
  const std::pair<std::string, std::string> pairs[] = {
      {"/", "_2F"}, {"a/b", "a_2Fb"}, {"_", "_5F"}, {"%2F", "/"}, {"\x01", "_01"}};
  // For the first pair, "/" gives "_2F" while the literal "_2F" gives "_5F2F", because its own
  // underscore is escaped.
  for (const auto& [left, right] : pairs) EXPECT_NE(Map(left), Map(right)) << left;
}

TEST(SharedObjectName, LongNamesAreHashed) {
  // What is left for the name after the prefix without its slash. With a NAME_MAX of 255 that is
  // 255 - 8 = 247 characters.
  const size_t room = NAME_MAX - (kPrefix.size() - 1);
  const std::string fits(room, 'a');
  EXPECT_EQ(Map(fits), kPrefix + fits);

  const std::string tooLong(room + 1, 'a');
  // The hash is taken over the original name, not its escaped form. A short name can't imitate the
  // result, since its own '~' would become "_7E".
  EXPECT_EQ(Map(tooLong), kPrefix + "~" + Sha256Hex(tooLong));
  ExpectSafe(Map(tooLong));

  // An escape that would cross the limit sends the whole name to the hash.
  const std::string escapeAtTheEnd = std::string(room - 2, 'a') + "/";
  EXPECT_EQ(Map(escapeAtTheEnd), kPrefix + "~" + Sha256Hex(escapeAtTheEnd));
  // One byte shorter than the case above: room - 3 letters and the three characters of "_2F" fill
  // the room exactly, so the name stays readable.
  const std::string escapeThatFits = std::string(room - 3, 'a') + "/";
  EXPECT_EQ(Map(escapeThatFits), kPrefix + std::string(room - 3, 'a') + "_2F");

  // The escaped length decides: 200 bytes would fit as they are, but at three characters each they
  // need 600.
  const std::string oddAndLong(200, '\x80');
  EXPECT_EQ(Map(oddAndLong), kPrefix + "~" + Sha256Hex(oddAndLong));
  EXPECT_NE(Map(oddAndLong), Map(oddAndLong + "\x80"));
}

TEST(SharedObjectName, UsersAreKeptApart) {
  EXPECT_EQ(Map("x", 0), "/rz.0.x");
  EXPECT_NE(Map("x", 1), Map("x", 2));
  // The results are "/rz.2.1.x" and "/rz.21.x".
  EXPECT_NE(Map("1.x", 2), Map("x", 21)) << "the uid ends at its dot";
}

// The buffer starts uninitialised, so the empty string shows that the mapping writes a terminator
// even when it refuses the name.
TEST(SharedObjectName, NullNameHasNoObject) {
  char out[kSharedNameCapacity];
  EXPECT_FALSE(MapSharedObjectName(nullptr, kUid, out));
  EXPECT_STREQ(out, "");
}

// End to end: the odd names work as names and make nothing outside the
// shared-memory folder.

using rztest::SharedFileOf;

// The mutex of each round ends with the loop body. If its object stayed behind, the second round
// would join it and report created as false.
TEST(SharedObjectName, ObjectIsMadeAgainAfterItsLastHolder) {
  const std::string name = rztest::UniqueMutexName("again");
  for (int round = 0; round < 2; ++round) {
    bool created = false;
    const ReZididAzi::Mutex mutex(&created, name.c_str());
    EXPECT_TRUE(created) << round;
    EXPECT_TRUE(std::filesystem::exists(SharedFileOf(name)));
  }
  EXPECT_FALSE(std::filesystem::exists(SharedFileOf(name)));
}

TEST(SharedObjectName, OddNamesWorkAsMutexNames) {
  const rztest::TempDir folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string pid = std::to_string(getpid());
  const std::string escape = "rz-escape-" + pid;
  // The first two names point into the temporary folder and the last one out of the shared-memory
  // folder, should a slash or ".." ever be taken as a path. The 400 slashes are too long once
  // escaped and go through the hash.
  const std::string names[] = {
      folder.Path().string() + "/inside",
      "../../../../../../.." + folder.Path().string() + "/dotted",
      "..",
      ".",
      "/",
      "rz " + pid + " % \x01\x02\x1F",
      "rz" + pid + "\x80\xC3\xA9\xFF",
      std::string(400, '/') + pid,
      "../" + escape,
  };
  for (const std::string& name : names) {
    // Both flags start opposite to what is expected, so a constructor that leaves its flag
    // unwritten fails the test.
    bool created = false;
    bool again = true;
    {
      ReZididAzi::Mutex first(&created, name.c_str());
      ReZididAzi::Mutex second(&again, name.c_str());
      EXPECT_TRUE(first.IsValid()) << name;
      EXPECT_TRUE(created) << name;
      EXPECT_FALSE(again) << name;
      // The lock is taken through one object and released through the other on the same thread,
      // which shows that both stand for the same mutex.
      EXPECT_TRUE(first.Wait().IsOK()) << name;
      EXPECT_FALSE(second.Release()) << name << ": one lock";
      EXPECT_TRUE(std::filesystem::is_regular_file(SharedFileOf(name))) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(SharedFileOf(name))) << name;
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
  // Taken as a path from /dev/shm, "../" and the escape name would land here; the next two lines
  // look in other likely places.
  EXPECT_FALSE(std::filesystem::exists("/dev/" + escape));
  EXPECT_FALSE(std::filesystem::exists("/" + escape));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() / escape));
}

}  // namespace
