// DirectoryEnumerator: every entry in the platform's order, . and ..
// included, the extension filter, and the open and closed states.
#include <ReZididAzi/FileTool.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "FileTestSupport.h"

namespace ReZididAzi {
namespace {

namespace fs = std::filesystem;
using filetest::TempFolder;
using filetest::WriteFile;

// Every name the enumerator hands out after a successful Open.
std::vector<std::string> List(DirectoryEnumerator& lister, const std::string& directory,
                              const char* extension = nullptr) {
  // A null filter pointer asks for every name. The filter String is built either way, but its
  // address is passed only when an extension was given.
  String folder(directory.c_str());
  String filter(extension != nullptr ? extension : "");
  EXPECT_EQ(lister.Open(folder, extension != nullptr ? &filter : nullptr).GetCode(), OK);
  std::vector<std::string> names;
  String name;
  while (lister.Next(name).GetCode() == OK) names.emplace_back(name.GetAscii());
  // After a listing that had entries the search is still open, since running out does not close
  // it; the next Open or the destructor ends it.
  return names;
}

// Directory order depends on the file system, so listings are compared sorted; the by-value
// parameter leaves the caller's vector as it was.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DirectoryEnumerator, ListsDotEntriesAndFilesThenNoMoreEntry) {
  TempFolder dir;
  WriteFile(dir / "a.txt", "a");
  DirectoryEnumerator lister;
  String folder(dir.Utf8().c_str());
  ASSERT_EQ(lister.Open(folder, nullptr).GetCode(), OK);
  std::vector<std::string> names;
  String name;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(lister.Next(name).GetCode(), OK);
    names.emplace_back(name.GetAscii());
  }
  EXPECT_EQ(Sorted(names), (std::vector<std::string>{".", "..", "a.txt"}));
  // Kept to show that a Next with nothing left does not touch the caller's String, on the second
  // call either.
  const std::string last = name.GetAscii();
  EXPECT_EQ(lister.Next(name).GetCode(), NO_MORE_ENTRY);
  EXPECT_EQ(lister.Next(name).GetCode(), NO_MORE_ENTRY);
  EXPECT_EQ(std::string(name.GetAscii()), last);
  // Reading to the end leaves the search open, so the first Close succeeds and the second finds
  // nothing to close.
  EXPECT_EQ(lister.Close().GetCode(), OK);
  EXPECT_EQ(lister.Close().GetCode(), NOT_INITIALIZED);
}

TEST(DirectoryEnumerator, HandsOutSubfoldersHiddenAndUnusualNames) {
  TempFolder dir;
  // The names .hidden and ..double begin like the dot entries, so a check of the leading dots
  // alone would confuse them with . and .. themselves.
  const std::vector<std::string> files = {"with space.txt",
                                          "\xC3\xA9t\xC3\xA9.txt",
                                          "\xE6\x97\xA5\xE6\x9C\xAC.dat",
                                          ".hidden",
                                          "..double",
                                          "noextension"};
  for (const std::string& file : files) WriteFile(dir / file, "x");
  fs::create_directory(dir.Path() / "sub folder");
  std::vector<std::string> expected = files;
  expected.insert(expected.end(), {".", "..", "sub folder"});
  DirectoryEnumerator lister;
  EXPECT_EQ(Sorted(List(lister, dir.Utf8())), Sorted(expected));
}

TEST(DirectoryEnumerator, ExtensionFilterKeepsMatchingNames) {
  TempFolder dir;
  // Three of these seven match txt. In d.txt.bak the extension is not at the end, c.text has
  // another one, and the plain name txt has no dot before it.
  for (const char* file : {"a.txt", "b.txt", ".txt", "c.text", "d.txt.bak", "e.dat", "txt"}) {
    WriteFile(dir / file, "x");
  }
  // The filter looks at names and not at kinds, so a folder called folder.txt is listed along with
  // the files.
  fs::create_directory(dir.Path() / "folder.txt");
  DirectoryEnumerator lister;
  EXPECT_EQ(Sorted(List(lister, dir.Utf8(), "txt")),
            (std::vector<std::string>{".txt", "a.txt", "b.txt", "folder.txt"}));
  // The same lister is opened again, so the txt filter of the listing before must not carry over.
  EXPECT_EQ(List(lister, dir.Utf8(), "dat"), (std::vector<std::string>{"e.dat"}));
}

TEST(DirectoryEnumerator, NothingMatchingIsAnEmptyListing) {
  TempFolder dir;
  WriteFile(dir / "a.txt", "a");
  DirectoryEnumerator lister;
  String folder(dir.Utf8().c_str());
  String extension("bin");
  // Open still reports OK when no name matches, but it leaves no open search behind: the Close
  // below answers NOT_INITIALIZED, unlike after a listing that had entries.
  EXPECT_EQ(lister.Open(folder, &extension).GetCode(), OK);
  String name("unchanged");
  EXPECT_EQ(lister.Next(name).GetCode(), NO_MORE_ENTRY);
  EXPECT_EQ(std::string(name.GetAscii()), "unchanged");
  EXPECT_EQ(lister.Close().GetCode(), NOT_INITIALIZED);
}

TEST(DirectoryEnumerator, AFolderThatCannotBeListedIsNotFound) {
  TempFolder dir;
  WriteFile(dir / "file", "x");
  DirectoryEnumerator lister;
  // A missing folder, an ordinary file and a path whose parent is missing all give the same code.
  // One lister takes all three in turn, so a failed Open must leave it usable.
  for (const std::string& path : {dir / "missing", dir / "file", dir / "missing/deeper"}) {
    SCOPED_TRACE(path);
    String folder(path.c_str());
    EXPECT_EQ(lister.Open(folder, nullptr).GetCode(), NOT_FOUND);
    String name("unchanged");
    EXPECT_EQ(lister.Next(name).GetCode(), NO_MORE_ENTRY);
    EXPECT_EQ(std::string(name.GetAscii()), "unchanged");
    EXPECT_EQ(lister.Close().GetCode(), NOT_INITIALIZED);
  }
}

TEST(DirectoryEnumerator, CloseWithoutAnOpenSearch) {
  DirectoryEnumerator lister;
  EXPECT_EQ(lister.Close().GetCode(), NOT_INITIALIZED);
  String name("unchanged");
  // With no open search Next answers just as it does at the end of a listing; it is Close that
  // reports NOT_INITIALIZED.
  EXPECT_EQ(lister.Next(name).GetCode(), NO_MORE_ENTRY);
}

TEST(DirectoryEnumerator, OpenOnAnOpenSearchStartsAFreshOne) {
  TempFolder first;
  TempFolder second;
  WriteFile(first / "one.txt", "1");
  WriteFile(second / "two.txt", "2");
  DirectoryEnumerator lister;
  String folder(first.Utf8().c_str());
  ASSERT_EQ(lister.Open(folder, nullptr).GetCode(), OK);
  String name;
  // One entry of three is read, so the first search is midway when List opens the second folder; a
  // leftover such as one.txt would show up among the names.
  ASSERT_EQ(lister.Next(name).GetCode(), OK);
  EXPECT_EQ(Sorted(List(lister, second.Utf8())), (std::vector<std::string>{".", "..", "two.txt"}));
  // A failed Open also ends the search that was open.
  String missing((second / "missing").c_str());
  EXPECT_EQ(lister.Open(missing, nullptr).GetCode(), NOT_FOUND);
  EXPECT_EQ(lister.Close().GetCode(), NOT_INITIALIZED);
}

// More abandoned open searches than a Linux process may hold descriptors:
// each destructor must release its own. (Windows has no such small limit.)
#if defined(_WIN32)
constexpr int kAbandonedSearches = 1000;
#else
constexpr int kAbandonedSearches = 25000;
#endif

TEST(DirectoryEnumerator, TheDestructorClosesAnOpenSearch) {
  TempFolder dir;
  WriteFile(dir / "a", "a");
  String folder(dir.Utf8().c_str());
  for (int i = 0; i < kAbandonedSearches; ++i) {
    // Declared inside the loop, so the destructor runs on each pass while the search is still
    // open.
    DirectoryEnumerator lister;
    ASSERT_EQ(lister.Open(folder, nullptr).GetCode(), OK) << i;
  }
}

TEST(DirectoryEnumerator, ListsTenThousandEntriesEachOnce) {
  TempFolder dir;
  constexpr int kFiles = 10000;
  for (int i = 0; i < kFiles; ++i) WriteFile(dir / ("f" + std::to_string(i) + ".dat"), "");
  DirectoryEnumerator lister;
  const std::vector<std::string> names = List(lister, dir.Utf8(), "dat");
  const std::set<std::string> unique(names.begin(), names.end());
  // Both sizes are needed: 10000 names could include one twice and lack another, and the set alone
  // would hide a repeat.
  EXPECT_EQ(names.size(), static_cast<size_t>(kFiles));
  EXPECT_EQ(unique.size(), static_cast<size_t>(kFiles));
  // A set counts a name as 0 or 1, so the sum is 2 only if the first and the last file are both
  // there.
  EXPECT_EQ(unique.count("f0.dat") + unique.count("f9999.dat"), 2u);
  // Without a filter . and .. are listed too, which makes 10002.
  EXPECT_EQ(List(lister, dir.Utf8()).size(), static_cast<size_t>(kFiles + 2));
}

}  // namespace
}  // namespace ReZididAzi
