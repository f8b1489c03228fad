// Files and paths: a folder in the temporary folder, a copy, a listing, and a
// path in a known folder. None of these services logs: each answers with its
// return value.
#include <ReZididAzi/FileTool.h>
#include <ReZididAzi/Thread.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// CSIDL numbers of the known folders (on Linux their XDG counterparts).
constexpr int kAppData = 0x1A;

bool WriteFile(const std::string& path, const char* text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fputs(text, file) >= 0;
  return std::fclose(file) == 0 && written;
}

// The entries that end in ".txt", sorted: the system gives them in its own
// order.
std::vector<std::string> TextFiles(const std::string& folder) {
  ReZididAzi::String directory(folder.c_str());
  ReZididAzi::String extension("txt");
  ReZididAzi::DirectoryEnumerator lister;
  std::vector<std::string> names;
  if (!lister.Open(directory, &extension).IsOK()) return names;
  ReZididAzi::String name;
  while (lister.Next(name).IsOK()) names.push_back(name.GetAscii());
  lister.Close();
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

int main() {
  // GetTempDir ends with the separator.
  const std::string folder = ReZididAzi::GetTempDir() + "rz-example-" +
                             std::to_string(ReZididAzi::Thread::GetCurrentThreadID());
  std::printf("folder made: %s\n", ReZididAzi::CreateDir(folder) != 0 ? "yes" : "no");
  std::printf("is a folder: %s\n", ReZididAzi::FileTool::DirExists(folder.c_str()).GetCodeString());

  const std::string original = folder + "/frame.txt";
  const std::string copy = folder + "/frame-copy.txt";
  if (!WriteFile(original, "frame 1\n")) return 1;
  // OK only when every byte arrived.
  std::printf("copy: %s\n",
              ReZididAzi::FileTool::CopyFile2(original.c_str(), copy.c_str()).GetCodeString());
  std::printf("copy of a missing file: %s\n",
              ReZididAzi::FileTool::CopyFile2((folder + "/none.txt").c_str(), copy.c_str())
                  .GetCodeString());
  for (const std::string& name : TextFiles(folder)) std::printf("listed: %s\n", name.c_str());

  // <application data>/ReZididAziExample/settings.ini; the folders are made
  // when missing.
  char settings[4096];
  ReZididAzi::GetPath(kAppData, "ReZididAziExample", "settings.ini", settings, sizeof settings);
  std::printf("settings file: %s\n", settings);

  // Leave nothing behind (the settings folder only when it is empty).
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::remove(std::filesystem::path(settings).parent_path(), ignored);
  return 0;
}
