// A process that shares a named Semaphore with others, driven by the
// semaphore tests. Every line it prints ends with a newline and is flushed
// at once.
//
//   take NAME       take one unit and keep it until killed
//   wait NAME       announce "waiting", take one unit waiting without limit
//   try NAME        test for a unit once, and give it back
//   release NAME    give one unit
//   handover NAME   give one unit and at once test for one ("late=CODE")
#include <ReZididAzi/Event.h>
#include <ReZididAzi/Thread.h>

#include <cstdio>
#include <string>

namespace {

using ReZididAzi::Result;
using ReZididAzi::Semaphore;

// Counts that a semaphore of the name keeps when it exists already.
constexpr unsigned long long kInitial = 0;
constexpr unsigned long long kMaximum = 1;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

int Take(Semaphore& semaphore) {
  Say(std::string("taken=") + semaphore.Wait().GetCodeString());
  for (;;) ReZididAzi::Thread::Sleep(1000);
}

int WaitForIt(Semaphore& semaphore) {
  Say("waiting");
  Say(std::string("result=") + semaphore.Wait().GetCodeString());
  return 0;
}

int TryOnce(Semaphore& semaphore) {
  const Result result = semaphore.Wait_ms(0);
  Say(std::string("result=") + result.GetCodeString());
  if (result.IsOK()) semaphore.Release();
  return 0;
}

int GiveOne(Semaphore& semaphore) {
  Say("release=" + std::to_string(semaphore.Release() ? 1 : 0));
  return 0;
}

// A caller that comes right after its own release.
int GiveAndTest(Semaphore& semaphore) {
  const bool refused = semaphore.Release();
  const Result late = semaphore.Wait_ms(0);
  Say("release=" + std::to_string(refused ? 1 : 0));
  Say(std::string("late=") + late.GetCodeString());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s take|wait|try|release|handover NAME\n", argv[0]);
    return 64;
  }
  const std::string command = argv[1];
  Semaphore semaphore(kInitial, kMaximum, argv[2]);
  Say("valid=" + std::to_string(semaphore.IsValid() ? 1 : 0));
  if (command == "take") return Take(semaphore);
  if (command == "wait") return WaitForIt(semaphore);
  if (command == "try") return TryOnce(semaphore);
  if (command == "release") return GiveOne(semaphore);
  if (command == "handover") return GiveAndTest(semaphore);
  return 64;
}
