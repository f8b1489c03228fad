// Frees the library while logging is on, with or without another thread of
// the program holding the logger's mutex. The program does not import the
// library: it comes and goes with unload_probe.dll.
//
//   unload        the probe logs, then is freed: log4cxx is released
//   unload-held   as above while another thread holds the logger's mutex:
//                 the unload must not wait for it (log4cxx then stays)
//
// Then the process ends as programs do; a fault on the way (the loader
// swallows one in a DLL's detach) is reported as "scenario: fault".
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

template <typename Function>
Function Find(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

HANDLE gHeld = nullptr;
HMODULE gProbe = nullptr;

DWORD WINAPI Hold(LPVOID) {
  const auto hold = Find<int (*)()>(gProbe, "ProbeHoldLoggerMutex");
  std::fprintf(stderr, "scenario: held=%d\n", hold());
  SetEvent(gHeld);
  Sleep(INFINITE);
  return 0;
}

LONG WINAPI ReportFault(EXCEPTION_POINTERS* exception) {
  const DWORD code = exception->ExceptionRecord->ExceptionCode;
  if (code == EXCEPTION_ACCESS_VIOLATION || code == EXCEPTION_ILLEGAL_INSTRUCTION) {
    std::fprintf(stderr, "scenario: fault 0x%08lx\n", static_cast<unsigned long>(code));
    std::fflush(stderr);
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

DWORD WINAPI Unload(LPVOID) {
  FreeLibrary(gProbe);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const bool held = std::strcmp(argv[1], "unload-held") == 0;
  AddVectoredExceptionHandler(1, &ReportFault);
  gProbe = LoadLibraryA(argv[2]);
  if (gProbe == nullptr) return 4;
  std::fprintf(stderr, "scenario: bound=%d\n", Find<int (*)()>(gProbe, "ProbeLog")());
  if (held) {
    gHeld = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CloseHandle(CreateThread(nullptr, 0, &Hold, nullptr, 0, nullptr));
    WaitForSingleObject(gHeld, INFINITE);
  }
  HANDLE const unload = CreateThread(nullptr, 0, &Unload, nullptr, 0, nullptr);
  // A watchdog, not a measurement: an unload that waits never ends.
  if (WaitForSingleObject(unload, 60000) != WAIT_OBJECT_0) {
    std::fprintf(stderr, "scenario: the unload waits\n");
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
  }
  std::fprintf(stderr, "scenario: unloaded library=%d log4cxx=%d\n",
               GetModuleHandleA("ReZididAzi.dll") != nullptr ? 1 : 0,
               GetModuleHandleA("log4cxx.dll") != nullptr ? 1 : 0);
  std::fflush(stderr);
  // ExitProcess ends the holder, which still sleeps, first.
  return 0;
}
