// OSInformation and Process: static queries of the computer and its processes.
// Every query may be called from any thread at once.
#ifndef REZIDIDAZI_OSINFORMATION_H
#define REZIDIDAZI_OSINFORMATION_H

#include <ReZididAzi/Export.h>

#include <string>

namespace ReZididAzi {

// What the operating system is and allows: its version (as perceived and as
// it really is), WOW64, processors, page size and the driver policy.
class REZIDIDAZI_API OSInformation {
 public:
  // The version as the process perceives it, or as the kernel really is.
  // Every value other than VERSION_TYPE_REAL is treated as perceived; the
  // fixed underlying type lets any int value arrive.
  enum VersionTypeEnum : int { VERSION_TYPE_PERCEIVED = 0, VERSION_TYPE_REAL = 1 };

  // Logical processors online, and the page size; 0 when the system cannot
  // tell.
  static unsigned int GetNumberOfCPU();
  static unsigned int GetPageSize();

  // The name of the version of `type`. On Linux it is "<system> <release>",
  // for example "Linux 6.1.0-18-amd64": perceived, as uname reports it to
  // this process (a personality such as UNAME26 changes it); real, from
  // /proc/sys/kernel/ostype and osrelease. When the real version cannot be
  // read, the perceived name stands in (with a warning on "ReZididAzi" until
  // a read has succeeded); "Unknown Windows version " (trailing blank) when
  // no version can be named at all.
  static std::string GetWindowsVersion(VersionTypeEnum type);
  // The real version's name, followed by " (perceived as <perceived name>)"
  // when the two names differ.
  static std::string GetWindowsVersion();

  // Whether the running Windows is at least that version. Always false on
  // Linux.
  static bool IsXPSP2OrGreater();
  static bool IsVistaOrGreater();
  static bool Is7OrGreater();
  static bool Is8OrGreater();
  static bool Is8Point1OrGreater(VersionTypeEnum type);
  static bool Is10OrGreater(VersionTypeEnum type);

  // A 32-bit process on 64-bit Windows: PROCESSOR_ARCHITEW6432 is exactly
  // "AMD64". False for a 64-bit process and on Linux, where it is unset.
  static bool IsRunninWOW64();

  // Whether the driver policies allow installing unsigned drivers; logs each
  // step on "ReZididAzi". Three policies are examined in order, and the
  // first that refuses, or cannot be understood, decides false; a policy
  // that is absent or cannot be opened allows. On Linux they are
  // modules_disabled ("1" refuses), module signature enforcement ("Y"
  // refuses) and the kernel lockdown mode ("integrity" or "confidentiality"
  // refuses).
  static bool IsPoliciesAllowDriverInstallation();
};

// Questions about processes.
class REZIDIDAZI_API Process {
 public:
  // The calling process's ID, zero-extended.
  static long long GetCurrentProcessID();
  // A process with that ID exists and has not ended (a zombie has ended).
  // IDs outside the platform's process-ID range are never running. On Linux,
  // where no process descriptor can be had, the kernel's status file or, for
  // an own child, a non-reaping wait still tell a zombie; with no descriptor
  // at all, another parent's zombie counts as running.
  static bool IsProcessRunning(long long pid);
};

}  // namespace ReZididAzi

#endif
