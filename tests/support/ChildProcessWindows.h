// ChildProcess on Windows: CreateProcessW, output through pipes read by a
// thread each.
#ifndef REZIDIDAZI_TESTS_CHILDPROCESSWINDOWS_H
#define REZIDIDAZI_TESTS_CHILDPROCESSWINDOWS_H

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rztest {

inline std::wstring Widen(const std::string& text) {
  // MultiByteToWideChar treats a length of 0 as an error, so empty text never reaches it.
  if (text.empty()) return {};
  // This first call only measures. The length is passed explicitly, so the size includes no
  // terminator.
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

// One argument quoted as the C runtime's command-line parser reads it back.
inline void AppendArgument(std::wstring& line, const std::wstring& arg) {
  if (!line.empty()) line += L' ';
  line += L'"';
  std::size_t slashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    // Backslashes are special only before a quote: there each is doubled and one more escapes the
    // quote, so one backslash and a quote become three and the quote. Before any other character
    // the held-back run is written unchanged.
    line.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
    slashes = 0;
    line += c;
  }
  // The closing quote follows, so a trailing run is doubled: one final backslash becomes two and
  // cannot escape that quote.
  line.append(slashes * 2, L'\\');
  line += L'"';
}

// Start launches the child and two reader threads that append its output to mResult under mMutex;
// Wait joins them and then collects the exit code. The object starts one child in its life.
class ChildProcess : public ChildCommand<ChildProcess> {
 public:
  explicit ChildProcess(std::string program) : ChildCommand(std::move(program)) {}

  bool Start() {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE outWrite = nullptr;
    HANDLE errWrite = nullptr;
    if (!CreatePipe(&mOut, &outWrite, &inherit, 0) || !CreatePipe(&mErr, &errWrite, &inherit, 0)) {
      return false;
    }
    // Both pipe ends were created inheritable; the read ends are taken back so that the child
    // receives only the write ends.
    SetHandleInformation(mOut, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(mErr, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    std::wstring line;
    AppendArgument(line, Widen(mProgram));
    for (const std::string& arg : mArgs) AppendArgument(line, Widen(arg));
    std::wstring environment = Environment();
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets the string's own mutable buffer.
    const BOOL started =
        CreateProcessW(Widen(mProgram).c_str(), line.data(), nullptr, nullptr, TRUE,
                       CREATE_UNICODE_ENVIRONMENT, environment.data(), nullptr, &startup, &process);
    // The parent's write ends must go: a pipe reports its end only once every write handle is
    // closed, and until then Drain, and with it Wait, would block.
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    if (!started) return false;
    CloseHandle(process.hThread);
    mProcess = process.hProcess;
    mPid = process.dwProcessId;
    // With a thread for each pipe, a child that fills one cannot stall while the other is being
    // read.
    mOutReader = std::thread([this] { Drain(mOut, mResult.out); });
    mErrReader = std::thread([this] { Drain(mErr, mResult.err); });
    return true;
  }

  long long Pid() const {
    return mPid;
  }

  bool WaitForOutput(const std::string& text, int timeoutMs = 30000) {
    std::unique_lock<std::mutex> hold(mMutex);
    // The wait also ends when standard output closes, so the text is looked for once more to tell
    // the two apart.
    return mChanged.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] {
      return mResult.out.find(text) != std::string::npos || mOutClosed;
    }) && mResult.out.find(text) != std::string::npos;
  }

  // Ends the child at once, as a holder killed mid-work.
  void Kill(int /*unused*/ = 0) {
    // Wait then reports 137 as the exit code; the result's signal stays 0.
    if (mProcess != nullptr) TerminateProcess(mProcess, 137);
  }

  // Waits up to `timeoutMs` for the child to end by itself; one still
  // running then is ended as Kill ends it, and the answer is false. A
  // watchdog for a child that hangs, not a measurement.
  bool EndsWithin(int timeoutMs) {
    if (mProcess == nullptr) return true;
    if (WaitForSingleObject(mProcess, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0) return true;
    Kill();
    return false;
  }

  ChildResult Wait() {
    // Once both readers are joined, nothing else writes to mResult, so the rest needs no lock.
    if (mOutReader.joinable()) mOutReader.join();
    if (mErrReader.joinable()) mErrReader.join();
    if (mProcess != nullptr) {
      WaitForSingleObject(mProcess, INFINITE);
      DWORD code = 0;
      if (GetExitCodeProcess(mProcess, &code)) mResult.exitCode = static_cast<int>(code);
      CloseHandle(mProcess);
      // Marks the child as collected: a later Kill or Wait, such as the destructor's, skips it.
      mProcess = nullptr;
    }
    CloseOwn(mOut);
    CloseOwn(mErr);
    return mResult;
  }

  ChildResult Run() {
    if (!Start()) return {};
    return Wait();
  }

  ~ChildProcess() {
    Kill();
    // Joins the readers too, since destroying a joinable std::thread ends the program.
    Wait();
  }

  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

 private:
  static void CloseOwn(HANDLE& handle) {
    if (handle != nullptr) CloseHandle(handle);
    handle = nullptr;
  }

  // This process's environment with the changes, as a block of NUL-ended
  // "name=value" entries.
  std::wstring Environment() const {
    std::map<std::wstring, std::wstring> variables;
    wchar_t* const block = GetEnvironmentStringsW();
    for (const wchar_t* entry = block; *entry != 0; entry += wcslen(entry) + 1) {
      const std::wstring text(entry);
      // Windows keeps entries whose names begin with '=', such as "=C:=C:\dir"; searching from
      // index 1 finds the separator after the name.
      const std::size_t equals = text.find(L'=', 1);
      if (equals != std::wstring::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    FreeEnvironmentStringsW(block);
    for (const auto& [name, value] : mEnv) {
      if (value == kUnset) {
        variables.erase(Widen(name));
      } else {
        variables[Widen(name)] = Widen(value);
      }
    }
    std::wstring result;
    for (const auto& [name, value] : variables) result += name + L'=' + value + L'\0';
    // An additional NUL ends the block: A=1 and B=2 give "A=1", NUL, "B=2", NUL, NUL.
    result += L'\0';
    return result;
  }

  void Drain(HANDLE pipe, std::string& into) {
    char buffer[4096];
    DWORD got = 0;
    // The lock is taken only after a read returns, so a silent child does not keep WaitForOutput
    // from checking its timeout.
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      const std::lock_guard<std::mutex> hold(mMutex);
      into.append(buffer, got);
      mChanged.notify_all();
    }
    const std::lock_guard<std::mutex> hold(mMutex);
    // The target's address tells which stream ended; only the end of standard output matters to
    // WaitForOutput.
    if (&into == &mResult.out) mOutClosed = true;
    mChanged.notify_all();
  }

  HANDLE mProcess = nullptr;
  HANDLE mOut = nullptr;
  HANDLE mErr = nullptr;
  long long mPid = 0;
  std::mutex mMutex;
  std::condition_variable mChanged;
  bool mOutClosed = false;
  std::thread mOutReader;
  std::thread mErrReader;
  ChildResult mResult;
};

}  // namespace rztest

#endif
