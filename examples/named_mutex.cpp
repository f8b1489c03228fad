// A named Mutex shared by two processes: the second takes it and dies
// without releasing it, and the first recovers it from the dead holder.
#include <ReZididAzi/Mutex.h>
#include <ReZididAzi/Thread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The second process: holds the lock and ends by a signal, as a crash or a
// kill would end it.
int Holder(const char* name) {
  bool created = false;
  ReZididAzi::Mutex mutex(&created, name);
  if (!mutex.IsValid() || !mutex.Wait().IsOK()) return 1;
  std::printf("holder: opened the lock (made it: %s), holds it and dies\n", created ? "yes" : "no");
  std::fflush(stdout);
  std::raise(SIGTERM);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "holder") return Holder(argv[2]);

  // Every process of the user that opens this name shares one lock; a
  // thread id makes the name unique to this run.
  const std::string name = "rz-example-" + std::to_string(ReZididAzi::Thread::GetCurrentThreadID());
  bool created = false;
  ReZididAzi::Mutex mutex(&created, name.c_str());
  std::printf("first: made the lock: %s\n", created ? "yes" : "no");
  std::fflush(stdout);

  // The lock lives while this process holds it open; the holder runs and
  // dies before std::system returns.
  const std::string holder = std::string("\"") + argv[0] + "\" holder " + name;
  std::system(holder.c_str());

  // The next wait recovers a lock whose holder died, logs "Recovering dead
  // mutex" and succeeds.
  const ReZididAzi::Result taken = mutex.Wait_ms(5000);
  std::printf("first: took the lock from the dead holder: %s\n", taken.GetCodeString());
  // Release returns true when it FAILS.
  const bool releaseFailed = mutex.Release();
  const bool secondReleaseFailed = mutex.Release();
  std::printf("first: release failed: %s; a second release failed: %s\n",
              releaseFailed ? "yes" : "no", secondReleaseFailed ? "yes" : "no");
  return taken.IsOK() ? 0 : 1;
}
