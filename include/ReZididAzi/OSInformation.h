// OSInformation and Process: static queries of the computer and its processes.
#ifndef REZIDIDAZI_OSINFORMATION_H
#define REZIDIDAZI_OSINFORMATION_H

#include <ReZididAzi/Export.h>

#include <string>

namespace ReZididAzi {

class REZIDIDAZI_API OSInformation {
 public:
  // The version as the process perceives it, or as the kernel really is.
  // Every value other than VERSION_TYPE_REAL is treated as perceived.
  enum VersionTypeEnum { VERSION_TYPE_PERCEIVED = 0, VERSION_TYPE_REAL = 1 };

  static unsigned int GetNumberOfCPU();
  static unsigned int GetPageSize();
  static std::string GetWindowsVersion(VersionTypeEnum type);
  // The real version's name, with " (perceived as ...)" when the two differ.
  static std::string GetWindowsVersion();
  static bool IsXPSP2OrGreater();
  static bool IsVistaOrGreater();
  static bool Is7OrGreater();
  static bool Is8OrGreater();
  static bool Is8Point1OrGreater(VersionTypeEnum type);
  static bool Is10OrGreater(VersionTypeEnum type);
  static bool IsRunninWOW64();
  // Whether the driver policies allow installing unsigned drivers; logs each
  // step on "ReZididAzi".
  static bool IsPoliciesAllowDriverInstallation();
};

class REZIDIDAZI_API Process {
 public:
  static long long GetCurrentProcessID();
  // A process with that ID exists and has not ended.
  static bool IsProcessRunning(long long pid);
};

}  // namespace ReZididAzi

#endif
