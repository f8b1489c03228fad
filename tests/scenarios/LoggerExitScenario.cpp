// A logger used after the library's process-wide objects are destroyed at
// exit. The handler is registered before the library is loaded, so that the
// exit clean-up runs it after the library's own destructors.
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

using Probe = int (*)();
Probe gLateProbe = nullptr;

void Say(const char* text) {
  const ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
  (void)ignored;
}

void AtExit() {
  Say("scenario: late probe start\n");
  const int bound = gLateProbe();
  Say(bound == 0 ? "scenario: late probe inert\n" : "scenario: late probe BOUND\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  if (atexit(&AtExit) != 0) return 3;
  void* probe = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (probe == nullptr) {
    std::fprintf(stderr, "scenario: %s\n", dlerror());
    return 4;
  }
  const auto early = reinterpret_cast<Probe>(dlsym(probe, "ProbeLogger"));
  gLateProbe = reinterpret_cast<Probe>(dlsym(probe, "ProbeLogger"));
  if (early == nullptr || gLateProbe == nullptr) return 5;
  std::fprintf(stderr, "scenario: early probe bound=%d\n", early());
  return 0;
}
