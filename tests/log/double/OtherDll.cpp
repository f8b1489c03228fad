// A DLL that loads but is not log4cxx: placed at the fixed place, it gives
// the binding nothing to bind to.
extern "C" __declspec(dllexport) int NotLog4cxx() {
  return 0;
}
