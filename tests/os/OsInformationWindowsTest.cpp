// OSInformation on Windows: the version names and checks as the platform
// answers them to a program without an application manifest, processors
// and page size.
#include <ReZididAzi/OSInformation.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

using ReZididAzi::OSInformation;

// kernel32.dll's product version major part, read here on its own.
unsigned int KernelProductMajor() {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA("kernel32.dll", &ignored);
  std::vector<unsigned char> resource(size);
  void* block = nullptr;
  UINT length = 0;
  if (size == 0 || !GetFileVersionInfoA("kernel32.dll", 0, size, resource.data()) ||
      !VerQueryValueA(resource.data(), "\\", &block, &length)) {
    return 0;
  }
  return HIWORD(static_cast<const VS_FIXEDFILEINFO*>(block)->dwProductVersionMS);
}

// The name of the version that the platform tells this process, by the
// first row of the name table that it reaches.
std::string PerceivedName() {
  OSVERSIONINFOEXW version{};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version));
  const auto at = [&](DWORD major, DWORD minor, WORD servicePack) {
    if (version.dwMajorVersion != major) return version.dwMajorVersion > major;
    if (version.dwMinorVersion != minor) return version.dwMinorVersion > minor;
    return version.wServicePackMajor >= servicePack;
  };
  if (at(10, 0, 0)) return "Windows 10+";
  if (at(6, 3, 0)) return "Windows 8.1";
  if (at(6, 2, 0)) return "Windows 8";
  if (at(6, 1, 0)) return "Windows 7";
  if (at(6, 0, 0)) return "Windows Vista";
  if (at(5, 1, 2)) return "Windows XP SP2";
  return "Unknown Windows version ";
}

// kernel32.dll tells the system's own version, whatever the process is
// told (Wine tells Windows 7 unless configured otherwise).
TEST(OsVersionWindows, RealIsTheKernelFilesAndPerceivedIsWhatTheProcessIsTold) {
  ASSERT_GE(KernelProductMajor(), 10u) << "needs a system of version 10 or later";
  const std::string perceived = PerceivedName();
  EXPECT_EQ(OSInformation::GetWindowsVersion(OSInformation::VERSION_TYPE_REAL), "Windows 10+");
  EXPECT_EQ(OSInformation::GetWindowsVersion(OSInformation::VERSION_TYPE_PERCEIVED), perceived);
  const std::string combined =
      perceived == "Windows 10+" ? perceived : "Windows 10+ (perceived as " + perceived + ")";
  EXPECT_EQ(OSInformation::GetWindowsVersion(), combined);
  // Any type but real is perceived.
  const auto other = static_cast<OSInformation::VersionTypeEnum>(7);
  EXPECT_EQ(OSInformation::GetWindowsVersion(other), perceived);
}

TEST(OsVersionWindows, RealChecksPassWhereThePerceivedMayNot) {
  ASSERT_GE(KernelProductMajor(), 10u) << "needs a system of version 10 or later";
  EXPECT_TRUE(OSInformation::Is8Point1OrGreater(OSInformation::VERSION_TYPE_REAL));
  EXPECT_TRUE(OSInformation::Is10OrGreater(OSInformation::VERSION_TYPE_REAL));
  const bool perceivedTen = PerceivedName() == "Windows 10+";
  EXPECT_EQ(OSInformation::Is10OrGreater(OSInformation::VERSION_TYPE_PERCEIVED), perceivedTen);
  EXPECT_EQ(OSInformation::Is10OrGreater(static_cast<OSInformation::VersionTypeEnum>(7)),
            perceivedTen);
  EXPECT_TRUE(OSInformation::IsXPSP2OrGreater());
  EXPECT_TRUE(OSInformation::IsVistaOrGreater());
  EXPECT_TRUE(OSInformation::Is7OrGreater());
}

TEST(OsCountsWindows, ProcessorsAndPageSizeAreTheSystemsOwn) {
  SYSTEM_INFO system{};
  GetNativeSystemInfo(&system);
  EXPECT_EQ(OSInformation::GetNumberOfCPU(), system.dwNumberOfProcessors);
  EXPECT_EQ(OSInformation::GetPageSize(), 4096u);
  EXPECT_GE(OSInformation::GetNumberOfCPU(), 1u);
}

}  // namespace
