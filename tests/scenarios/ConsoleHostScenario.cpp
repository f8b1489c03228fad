// Runs a program in this process's console, as a shell does, and then tells
// how it ended and whether the console echoes typed input again: the input
// mode belongs to the console, which outlives the program.
//   console_host_scenario PROGRAM [ARGS...]
// Ctrl-C reaches every process of the console; this one stays.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

BOOL WINAPI Stay(DWORD /*event*/) {
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  ::SetConsoleCtrlHandler(Stay, TRUE);
  std::wstring line = L"\"" + std::wstring(argv[1]) + L"\"";
  for (int i = 2; i < argc; ++i) line += L" \"" + std::wstring(argv[i]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &child)) {
    return 3;
  }
  ::WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(child.hProcess, &code);
  ::CloseHandle(child.hThread);
  ::CloseHandle(child.hProcess);
  DWORD mode = 0;
  const bool console = ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
  std::printf("\nhost: exit %lu, console %s, echo %s\n", code, console ? "yes" : "no",
              (mode & ENABLE_ECHO_INPUT) != 0 ? "on" : "off");
  return 0;
}
