// A process that shares a named Mutex with others, driven by the mutex
// tests. Every line it prints ends with a newline and is flushed at once.
//
//   hold NAME             take the mutex and keep it until killed
//   wait NAME [CLOSE]     announce "waiting", wait without limit, release;
//                         close the mutex once the file CLOSE exists
//   try NAME              test the mutex once
//   count NAME FILE N     N times, under the mutex, add 1 to the number in FILE
//   race NAME GO RELEASE  construct once GO exists, keep it until RELEASE exists
//   exit-held NAME        a worker thread takes the mutex, then the process
//                         ends normally while the worker still holds it
#include <ReZididAzi/Mutex.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using ReZididAzi::LockScope;
using ReZididAzi::Mutex;
using ReZididAzi::Result;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void SayCreated(const Mutex& mutex, bool created) {
  Say("created=" + std::to_string(created ? 1 : 0) +
      " valid=" + std::to_string(mutex.IsValid() ? 1 : 0));
}

std::string Describe(const Result& result) {
  std::string text = result.GetCodeString();
  if (result.GetDescription() != nullptr) text += std::string(": ") + result.GetDescription();
  return text;
}

void Nap() {
  std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void AwaitFile(const char* path) {
  while (!std::filesystem::exists(path)) Nap();
}

[[noreturn]] void SleepForever() {
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

int Hold(const char* name) {
  bool created = false;
  Mutex mutex(&created, name);
  SayCreated(mutex, created);
  Say("held=" + Describe(mutex.Wait()));
  SleepForever();
}

int WaitForIt(const char* name, const char* closeWhen) {
  bool created = false;
  Mutex mutex(&created, name);
  SayCreated(mutex, created);
  Say("waiting");
  const Result result = mutex.Wait();
  Say("result=" + Describe(result));
  if (result.IsOK()) mutex.Release();
  if (closeWhen != nullptr) AwaitFile(closeWhen);
  return 0;
}

int TryOnce(const char* name) {
  bool created = false;
  Mutex mutex(&created, name);
  SayCreated(mutex, created);
  const Result result = mutex.Wait_ms(0);
  Say("result=" + Describe(result));
  if (result.IsOK()) mutex.Release();
  return 0;
}

// Read, pause, write: without the lock, concurrent counters lose updates.
// Each read starts from the file, not from the stream's buffer.
bool AddOne(std::FILE* file) {
  long value = 0;
  if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(&value, sizeof value, 1, file) != 1) {
    return false;
  }
  if ((value & 7) == 0) std::this_thread::yield();
  ++value;
  return std::fseek(file, 0, SEEK_SET) == 0 && std::fwrite(&value, sizeof value, 1, file) == 1 &&
         std::fflush(file) == 0;
}

int Count(const char* name, const char* path, int times) {
  Mutex mutex(nullptr, name);
  std::FILE* const file = std::fopen(path, "r+b");
  if (file == nullptr || !mutex.IsValid()) return 2;
  for (int i = 0; i < times; ++i) {
    const LockScope scope(mutex, 0);
    if (!scope.IsLocked() || !AddOne(file)) return 3;
  }
  std::fclose(file);
  Say("counted");
  return 0;
}

int Race(const char* name, const char* go, const char* release) {
  AwaitFile(go);
  bool created = false;
  Mutex mutex(&created, name);
  SayCreated(mutex, created);
  AwaitFile(release);
  return 0;
}

int ExitHeld(const char* name) {
  // Destroyed by the exit clean-up, while the worker holds it.
  static Mutex mutex(nullptr, name);
  static std::atomic<bool> held{false};
  std::thread([] {
    Say("held=" + Describe(mutex.Wait()));
    held = true;
    SleepForever();
  }).detach();
  while (!held) Nap();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "hold" && argc == 3) return Hold(argv[2]);
  if (command == "wait" && (argc == 3 || argc == 4)) {
    return WaitForIt(argv[2], argc == 4 ? argv[3] : nullptr);
  }
  if (command == "try" && argc == 3) return TryOnce(argv[2]);
  if (command == "count" && argc == 5) return Count(argv[2], argv[3], std::atoi(argv[4]));
  if (command == "race" && argc == 5) return Race(argv[2], argv[3], argv[4]);
  if (command == "exit-held" && argc == 3) return ExitHeld(argv[2]);
  std::fprintf(stderr, "usage: %s hold|wait|try|count|race ...\n", argv[0]);
  return 64;
}
