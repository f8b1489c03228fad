#include <ReZididAzi/OSInformation.h>

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/VersionName.h"
#include "platform/WindowsVersionTests.h"

namespace ReZididAzi {
namespace {

// The product version of kernel32.dll as last read, written whole.
std::atomic<std::uint64_t> gRealVersion{0};

// The version test, which answers as the application's manifest declares
// compatibility: without a declaration of Windows 10, at most Windows 8.
bool IsPerceivedOrGreater(unsigned int major, unsigned int minor, unsigned int servicePack) {
  OSVERSIONINFOEXW version{};
  version.dwOSVersionInfoSize = sizeof version;
  version.dwMajorVersion = major;
  version.dwMinorVersion = minor;
  version.wServicePackMajor = static_cast<WORD>(servicePack);
  DWORDLONG conditions = 0;
  conditions = ::VerSetConditionMask(conditions, VER_MAJORVERSION, VER_GREATER_EQUAL);
  conditions = ::VerSetConditionMask(conditions, VER_MINORVERSION, VER_GREATER_EQUAL);
  conditions = ::VerSetConditionMask(conditions, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
  const DWORD tested = VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR;
  return ::VerifyVersionInfoW(&version, tested, conditions) != FALSE;
}

// kernel32.dll's product version once read: reading the file takes the
// loader's lock, which a plug-in's initialiser waiting for the logger's
// mutex may hold while the system line is written under that mutex.
std::atomic<std::uint64_t> gKernelProductVersion{0};

// The product version in kernel32.dll's version resource, which no
// compatibility shim changes.
bool ReadKernelProductVersion(std::uint64_t& number) {
  const std::uint64_t known = gKernelProductVersion.load();
  if (known != 0) {
    number = known;
    return true;
  }
  const char* const file = "kernel32.dll";
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeA(file, &ignored);
  if (size == 0) return false;
  std::vector<unsigned char> resource(size);
  if (!::GetFileVersionInfoA(file, 0, size, resource.data())) return false;
  void* block = nullptr;
  UINT length = 0;
  if (!::VerQueryValueA(resource.data(), "\\", &block, &length) || block == nullptr ||
      length < sizeof(VS_FIXEDFILEINFO)) {
    return false;
  }
  const auto* const fixed = static_cast<const VS_FIXEDFILEINFO*>(block);
  number = static_cast<std::uint64_t>(fixed->dwProductVersionMS) << 32 | fixed->dwProductVersionLS;
  gKernelProductVersion.store(number);
  return true;
}

constexpr os::WindowsVersionTests kTests{IsPerceivedOrGreater, ReadKernelProductVersion};

bool IsReal(OSInformation::VersionTypeEnum type) {
  return type == OSInformation::VERSION_TYPE_REAL;
}

}  // namespace

unsigned int OSInformation::GetNumberOfCPU() {
  SYSTEM_INFO system{};
  ::GetSystemInfo(&system);
  return system.dwNumberOfProcessors;
}

unsigned int OSInformation::GetPageSize() {
  SYSTEM_INFO system{};
  ::GetNativeSystemInfo(&system);
  return system.dwPageSize;
}

std::string OSInformation::GetWindowsVersion(VersionTypeEnum type) {
  return os::NameWindowsVersion(kTests, IsReal(type), gRealVersion);
}

bool OSInformation::IsXPSP2OrGreater() {
  return IsPerceivedOrGreater(5, 1, 2);
}
bool OSInformation::IsVistaOrGreater() {
  return IsPerceivedOrGreater(6, 0, 0);
}
bool OSInformation::Is7OrGreater() {
  return IsPerceivedOrGreater(6, 1, 0);
}
bool OSInformation::Is8OrGreater() {
  return IsPerceivedOrGreater(6, 2, 0);
}
bool OSInformation::Is8Point1OrGreater(VersionTypeEnum type) {
  return os::IsVersionOrGreater(kTests, IsReal(type), 6, 3, gRealVersion);
}
bool OSInformation::Is10OrGreater(VersionTypeEnum type) {
  return os::IsVersionOrGreater(kTests, IsReal(type), 10, 0, gRealVersion);
}

}  // namespace ReZididAzi

void ReZididAzi::os::ReadRealVersionAhead() {
  std::uint64_t ignored = 0;
  static_cast<void>(ReadKernelProductVersion(ignored));
}
