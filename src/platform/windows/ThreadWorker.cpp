// The Windows thread behind Thread: a kernel thread whose handle stays open
// until its owner lets it go.
#include "platform/ThreadWorker.h"

#include <windows.h>

#include <cstring>
#include <new>
#include <string>

#include "platform/windows/WaitResult.h"
#include "string/Utf8.h"

namespace ReZididAzi::platform {

class Worker {
 public:
  Worker(WorkerEntry workerEntry, void* workerArgument)
      : entry(workerEntry), argument(workerArgument) {}

  static DWORD WINAPI Run(LPVOID raw) {
    // The new thread reads entry and argument out of the Worker, so the owner must keep it alive
    // until both have been read.
    const Worker& worker = *static_cast<const Worker*>(raw);
    // The entry's result becomes the thread's exit code, which WorkerExitCode reads.
    return worker.entry(worker.argument);
  }

  const WorkerEntry entry;
  void* const argument;
  HANDLE handle = nullptr;
};

namespace {

constexpr unsigned int kMaximumPriority = 6;
// Indexed by the portable priority: 0 is idle, 3 normal and 6 time-critical.
constexpr int kPlatformPriority[kMaximumPriority + 1] = {
    THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,       THREAD_PRIORITY_BELOW_NORMAL,
    THREAD_PRIORITY_NORMAL,       THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
    THREAD_PRIORITY_TIME_CRITICAL};

// The exception a debugger reads a thread's name from.
constexpr DWORD kThreadNameException = 0x406D1388;
constexpr DWORD kThreadNameType = 0x1000;

#pragma pack(push, 8)
struct ThreadNameRecord {
  DWORD type;
  LPCSTR name;
  DWORD threadId;
  DWORD flags;
};
#pragma pack(pop)

// Swallows exactly the naming exception when no debugger took it.
LONG CALLBACK SwallowThreadName(EXCEPTION_POINTERS* exception) {
  // Continuing is possible because RaiseThreadName raises the exception with flags 0; execution
  // then resumes after RaiseException.
  return exception->ExceptionRecord->ExceptionCode == kThreadNameException
             ? EXCEPTION_CONTINUE_EXECUTION
             : EXCEPTION_CONTINUE_SEARCH;
}

// Keeps a handler registered for one scope. Vectored handlers serve the whole process, so it also
// sees exceptions that other threads raise meanwhile.
class VectoredHandler {
 public:
  explicit VectoredHandler(PVECTORED_EXCEPTION_HANDLER handler)
      : mHandle(AddVectoredExceptionHandler(1, handler)) {}
  ~VectoredHandler() {
    if (mHandle != nullptr) RemoveVectoredExceptionHandler(mHandle);
  }
  VectoredHandler(const VectoredHandler&) = delete;
  VectoredHandler& operator=(const VectoredHandler&) = delete;

 private:
  PVOID mHandle;
};

void RaiseThreadName(const char* name, unsigned long threadId) {
  // Must be registered before the raise: with no debugger and no handler, the exception would end
  // the process.
  const VectoredHandler swallow(SwallowThreadName);
  const ThreadNameRecord record{kThreadNameType, name, static_cast<DWORD>(threadId), 0};
  // The record travels as an array of pointer-sized arguments: 24 bytes / 8 = 3 in a 64-bit
  // process, 16 / 4 = 4 in a 32-bit one.
  RaiseException(kThreadNameException, 0, sizeof record / sizeof(ULONG_PTR),
                 reinterpret_cast<const ULONG_PTR*>(&record));
}

// SetThreadDescription exists from Windows 10 1607 on: looked up at run time.
void DescribeThread(const char* name) {
  using Describe = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  const HMODULE kernelBase = GetModuleHandleW(L"kernelbase.dll");
  if (kernelBase == nullptr) return;
  // A FARPROC takes no arguments: through void* to the real type.
  const auto describe = reinterpret_cast<Describe>(
      reinterpret_cast<void*>(GetProcAddress(kernelBase, "SetThreadDescription")));
  if (describe == nullptr) return;
  const std::wstring wide = detail::Utf8ToWide(name, std::strlen(name));
  describe(GetCurrentThread(), wide.c_str());
}

}  // namespace

void WorkerCloser::operator()(Worker* worker) const {
  // Closing the handle neither stops the thread nor waits for it; a caller that needs its end
  // calls WaitWorker first.
  if (worker->handle != nullptr) CloseHandle(worker->handle);
  delete worker;
}

WorkerPtr StartWorker(WorkerEntry entry, void* argument, unsigned int& error) {
  WorkerPtr worker(new (std::nothrow) Worker(entry, argument));
  if (worker == nullptr) {
    error = ERROR_NOT_ENOUGH_MEMORY;
    return worker;
  }
  DWORD id = 0;
  // The thread may run before the handle is stored here, which is harmless because Run uses only
  // the two fields set by the constructor.
  worker->handle = CreateThread(nullptr, 0, Worker::Run, worker.get(), 0, &id);
  if (worker->handle == nullptr) {
    // Read before the reset, since freeing memory may change the thread's last error.
    error = static_cast<unsigned int>(GetLastError());
    worker.reset();
  }
  return worker;
}

WaitAnswer WaitWorker(Worker* worker, unsigned int timeoutMs) {
  return WaitForHandle(worker != nullptr ? worker->handle : nullptr, timeoutMs);
}

bool WorkerExitCode(Worker* worker, unsigned int& code, unsigned int& error) {
  DWORD exitCode = 0;
  // A thread that is still running also succeeds here, with STILL_ACTIVE (259) as its code, so
  // wait for its end before trusting the value.
  if (GetExitCodeThread(worker != nullptr ? worker->handle : nullptr, &exitCode) == FALSE) {
    error = static_cast<unsigned int>(GetLastError());
    return false;
  }
  code = static_cast<unsigned int>(exitCode);
  return true;
}

bool SetWorkerPriority(Worker* worker, unsigned int priority, unsigned int& error) {
  // Also keeps the index inside kPlatformPriority.
  if (priority > kMaximumPriority) {
    error = ERROR_INVALID_PARAMETER;
    return false;
  }
  // No worker means the calling thread.
  const HANDLE thread = worker != nullptr ? worker->handle : GetCurrentThread();
  if (SetThreadPriority(thread, kPlatformPriority[priority]) != FALSE) return true;
  error = static_cast<unsigned int>(GetLastError());
  return false;
}

// The exception carries threadId, but the description goes to the calling thread, so call this on
// the thread being named.
void AnnounceThreadName(const char* name, unsigned long threadId) {
  const char* const text = name != nullptr ? name : "";
  RaiseThreadName(text, threadId);
  DescribeThread(text);
}

unsigned long CallingThreadId() {
  return GetCurrentThreadId();
}

void* CallingThreadHandle() {
  // A pseudo handle: it means whichever thread uses it, so it cannot identify this thread to
  // another one, and it needs no closing.
  return GetCurrentThread();
}

void SleepFor(unsigned long milliseconds) {
  ::Sleep(milliseconds);
}

void YieldCallingThread() {
  ::SwitchToThread();
}

long long TickCountMs() {
  return static_cast<long long>(GetTickCount64());
}

// Ticks have meaning only as a difference divided by HighResolutionFrequency: 5,000,000 ticks at
// 10,000,000 per second are half a second.
long long HighResolutionCounter() {
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  return counter.QuadPart;
}

long long HighResolutionFrequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

}  // namespace ReZididAzi::platform
