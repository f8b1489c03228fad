// The second DLL of the split log4cxx double: it stands only beside that
// log4cxx.dll, as APR's DLLs beside a log4cxx built against them.
extern "C" __declspec(dllexport) int Log4cxxSplitPart() {
  return 0x10C4;
}
