// log4cxx.dll test double that imports a DLL of its own (see
// Log4cxxSplitPart.cpp), with the anchor that the binding double imports.
extern "C" __declspec(dllimport) int Log4cxxSplitPart();

extern "C" __declspec(dllexport) int Log4cxxDoubleAnchor() {
  return Log4cxxSplitPart();
}
