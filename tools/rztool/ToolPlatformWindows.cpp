// rztool on Windows: the wide command line and wide file names, handed on as
// UTF-8; binary standard streams where data passes; the console's input mode
// for the password.
#include <ReZididAzi/String.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ToolPlatform.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> words;
  words.reserve(static_cast<size_t>(argc));
  for (int i = 0; i < argc; ++i) words.emplace_back(ReZididAzi::String(argv[i]).GetAscii());
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return rztool::Main(argc, pointers.data());
}

namespace rztool {
namespace {

HANDLE gInput = INVALID_HANDLE_VALUE;
DWORD gMode = 0;

BOOL WINAPI GiveEchoBack(DWORD /*event*/) {
  ::SetConsoleMode(gInput, gMode);
  return FALSE;
}

std::wstring Wide(const std::string& utf8) {
  return ReZididAzi::String(utf8.c_str()).GetUnicode();
}

struct HandleClose {
  void operator()(HANDLE handle) const {
    ::CloseHandle(handle);
  }
};
using OwnedHandle = std::unique_ptr<void, HandleClose>;

// By the file ids, which a handle opened for writing only can give. Wine
// names no volume for a standard handle it made from a Linux descriptor
// (0), and then the ids alone decide.
bool SameFile(HANDLE first, HANDLE second) {
  FILE_ID_INFO one;
  FILE_ID_INFO other;
  if (::GetFileInformationByHandleEx(first, FileIdInfo, &one, sizeof one) == 0 ||
      ::GetFileInformationByHandleEx(second, FileIdInfo, &other, sizeof other) == 0 ||
      std::memcmp(&one.FileId, &other.FileId, sizeof one.FileId) != 0) {
    return false;
  }
  return one.VolumeSerialNumber == other.VolumeSerialNumber || one.VolumeSerialNumber == 0 ||
         other.VolumeSerialNumber == 0;
}

}  // namespace

bool StandardOutputIs(const std::string& path) {
  const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == INVALID_HANDLE_VALUE || out == nullptr || ::GetFileType(out) != FILE_TYPE_DISK) {
    return false;
  }
  // Opened to ask about it only: no access, denying nothing.
  const HANDLE opened =
      ::CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return false;
  const OwnedHandle file(opened);
  return SameFile(out, file.get());
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return ::_wfopen(Wide(path).c_str(), Wide(mode).c_str());
}

void UseBinary(std::FILE* stream) {
  std::fflush(stream);
  ::_setmode(::_fileno(stream), _O_BINARY);
}

QuietTerminal::QuietTerminal() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (input == INVALID_HANDLE_VALUE || !::GetConsoleMode(input, &mode)) return;
  mOpened = ::_wfopen(L"CONOUT$", L"w");
  if (mOpened != nullptr) mPrompt = mOpened;
  gInput = input;
  gMode = mode;
  ::SetConsoleCtrlHandler(GiveEchoBack, TRUE);
  mTerminal = ::SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) != 0;
  if (!mTerminal) ::SetConsoleCtrlHandler(GiveEchoBack, FALSE);
}

QuietTerminal::~QuietTerminal() {
  if (mTerminal) {
    ::SetConsoleMode(gInput, gMode);
    ::SetConsoleCtrlHandler(GiveEchoBack, FALSE);
  }
  if (mOpened != nullptr) std::fclose(mOpened);
}

}  // namespace rztool
