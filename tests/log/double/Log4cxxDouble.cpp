// Test double of log4cxx.dll, for the Windows build, where no log4cxx for
// the target exists: a DLL of that name for the fixed place. The binding
// double imports its one function, so that the loader must bind the
// binding to the copy that the library loaded.
extern "C" __declspec(dllexport) int Log4cxxDoubleAnchor() {
  return 0x10C4;
}
