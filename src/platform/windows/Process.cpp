#include <ReZididAzi/OSInformation.h>

#include <windows.h>

#include <cstdint>

namespace ReZididAzi {
namespace {

// A process handle with only the right to wait on it, closed when it goes.
class ProcessHandle {
 public:
  explicit ProcessHandle(DWORD id) : mHandle(::OpenProcess(SYNCHRONIZE, FALSE, id)) {}
  ~ProcessHandle() {
    if (mHandle != nullptr) ::CloseHandle(mHandle);
  }
  ProcessHandle(const ProcessHandle&) = delete;
  ProcessHandle& operator=(const ProcessHandle&) = delete;

  bool IsOpen() const {
    return mHandle != nullptr;
  }
  // A process that has ended is signalled.
  bool IsRunning() const {
    return ::WaitForSingleObject(mHandle, 0) == WAIT_TIMEOUT;
  }

 private:
  const HANDLE mHandle;
};

}  // namespace

long long Process::GetCurrentProcessID() {
  return static_cast<long long>(::GetCurrentProcessId());
}

// The ID is taken as 32 bits, as the platform's process IDs are.
bool Process::IsProcessRunning(long long pid) {
  const ProcessHandle process(static_cast<DWORD>(static_cast<std::uint32_t>(pid)));
  return process.IsOpen() && process.IsRunning();
}

}  // namespace ReZididAzi
