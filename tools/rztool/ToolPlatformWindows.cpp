// rztool on Windows: the wide command line and wide file names, handed on as
// UTF-8; binary standard streams where data passes; the console's input mode
// for the password.
#include <ReZididAzi/String.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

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

}  // namespace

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
