// Stand-in until the operating-system queries land.
#include <ReZididAzi/OSInformation.h>

#include <unistd.h>

namespace ReZididAzi {

unsigned int OSInformation::GetNumberOfCPU() {
  return static_cast<unsigned int>(sysconf(_SC_NPROCESSORS_ONLN));
}
unsigned int OSInformation::GetPageSize() {
  return static_cast<unsigned int>(sysconf(_SC_PAGESIZE));
}
std::string OSInformation::GetWindowsVersion(VersionTypeEnum) {
  return "Unknown Windows version ";
}
std::string OSInformation::GetWindowsVersion() {
  return GetWindowsVersion(VERSION_TYPE_REAL);
}
bool OSInformation::IsXPSP2OrGreater() {
  return false;
}
bool OSInformation::IsVistaOrGreater() {
  return false;
}
bool OSInformation::Is7OrGreater() {
  return false;
}
bool OSInformation::Is8OrGreater() {
  return false;
}
bool OSInformation::Is8Point1OrGreater(VersionTypeEnum) {
  return false;
}
bool OSInformation::Is10OrGreater(VersionTypeEnum) {
  return false;
}
bool OSInformation::IsRunninWOW64() {
  return false;
}
bool OSInformation::IsPoliciesAllowDriverInstallation() {
  return true;
}

long long Process::GetCurrentProcessID() {
  return getpid();
}
bool Process::IsProcessRunning(long long) {
  return false;
}

}  // namespace ReZididAzi
