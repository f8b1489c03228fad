// A module of another vendor whose thread-local state lies in the static TLS
// block, as some system libraries' does (OpenMP, GL dispatch).
__attribute__((tls_model("initial-exec"))) thread_local char tScratch[64];

extern "C" __attribute__((visibility("default"))) char* RzStaticTlsScratch() {
  return tScratch;
}
