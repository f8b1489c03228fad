// A storm of killed holders on one named Mutex or Semaphore. Contenders
// that survive take the object again and again while, cycle after cycle, a
// victim process is killed with SIGKILL at a random point: before taking
// the object, while waiting for it or while holding it.
//
//   named_storm mutex|semaphore CYCLES [CONTENDERS]   runs a storm, prints
//                                                     its figures, exits 0
//                                                     when every check held
//   named_storm contender|victim KIND NAME STATE      the roles it starts
//   named_storm releasers KILLS                       waiters that wait
//                                                     without limit while
//                                                     releasers are killed
//
// Checks: every wait of a contender ends OK within its limit (a deadlock
// shows as a timeout); a killed mutex holder is recovered with "Recovering
// dead mutex"; two words written under the lock are never found apart; a
// semaphore never holds more than its maximum; after the storm the shared
// folder holds nothing of it, also when the last holder was killed.
#include <ReZididAzi/Event.h>
#include <ReZididAzi/LogSink.h>
#include <ReZididAzi/Mutex.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/SharedObjectName.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using ReZididAzi::Mutex;
using ReZididAzi::Semaphore;

constexpr unsigned int kWaitLimitMs = 10000;  // far beyond any fair wait
constexpr int32_t kSemaphoreUnits = 2;

// Where a victim was when it died.
enum Phase : int32_t { kStarting = 0, kWaiting = 1, kHolding = 2, kLeaving = 3 };

// Shared by every process of a storm through a mapped file.
struct StormState {
  // Written under the lock, one after the other: equal whenever nobody is
  // inside.
  std::atomic<uint64_t> first;
  std::atomic<uint64_t> second;
  std::atomic<uint64_t> torn;
  std::atomic<uint64_t> recoveries;
  std::atomic<uint64_t> failures;
  std::atomic<uint64_t> rounds;
  // The longest wait of a contender, in microseconds.
  std::atomic<uint64_t> longestWait;
  // Semaphore units that contenders hold now; above the maximum is a fault.
  std::atomic<int32_t> inside;
  std::atomic<int32_t> victimPhase;
  // The driver asks contenders to stand aside (to count the units).
  std::atomic<int32_t> pause;
  std::atomic<int32_t> paused;
  std::atomic<int32_t> stop;
};

StormState* gState = nullptr;

void NoteWait(Clock::time_point started) {
  const auto waited = static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started).count());
  uint64_t longest = gState->longestWait.load();
  while (waited > longest && !gState->longestWait.compare_exchange_weak(longest, waited)) {
  }
}

// Counts the recovery records of this process into the storm's state.
class RecoveryCounter final : public ReZididAzi::LogSink {
 public:
  RecoveryCounter() : LogSink(DeferRegistration{}) {
    Register();
  }
  ~RecoveryCounter() override {
    Unregister();
  }
  RecoveryCounter(const RecoveryCounter&) = delete;
  RecoveryCounter& operator=(const RecoveryCounter&) = delete;

  void Write(ReZididAzi::PriorityLevel, const char*, unsigned int, const char*, const char*,
             const char* message) override {
    if (std::strcmp(message, "Recovering dead mutex") == 0) ++gState->recoveries;
  }
};

StormState* MapState(const char* path, bool create) {
  const int fd = open(path, O_RDWR | O_CLOEXEC | (create ? O_CREAT | O_EXCL : 0), 0600);
  if (fd < 0) return nullptr;
  if (create && ftruncate(fd, sizeof(StormState)) != 0) return nullptr;
  void* mapping = mmap(nullptr, sizeof(StormState), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  return mapping == MAP_FAILED ? nullptr : static_cast<StormState*>(mapping);
}

// Inside the lock: looks at the two words, and with `write` moves both on,
// giving the others a chance to run in between.
void VisitInvariant(bool write, unsigned int spin) {
  const uint64_t first = gState->first.load(std::memory_order_relaxed);
  if (gState->second.load(std::memory_order_relaxed) != first) ++gState->torn;
  if (!write) return;
  gState->first.store(first + 1, std::memory_order_relaxed);
  for (unsigned int i = 0; i < spin; ++i) sched_yield();
  gState->second.store(first + 1, std::memory_order_relaxed);
}

// ---- The roles ----

// The lock under test, named, as either kind.
class StormLock {
 public:
  StormLock(const std::string& kind, const std::string& name) : mName(name) {
    if (kind == "mutex") {
      mMutex = std::make_unique<Mutex>(nullptr, mName.c_str());
    } else {
      mSemaphore = std::make_unique<Semaphore>(kSemaphoreUnits, kSemaphoreUnits, mName.data());
    }
  }

  bool Take(bool withoutLimit) {
    const ReZididAzi::Result result =
        mMutex != nullptr ? (withoutLimit ? mMutex->Wait() : mMutex->Wait_ms(kWaitLimitMs))
                          : (withoutLimit ? mSemaphore->Wait() : mSemaphore->Wait_ms(kWaitLimitMs));
    // A wait that did not end OK is told on standard error.
    if (!result.IsOK()) {
      std::fprintf(stderr, "%d: wait ended %s\n", static_cast<int>(getpid()),
                   result.GetCodeString());
    }
    return result.IsOK();
  }
  // True when it was given back.
  bool Give() {
    return mMutex != nullptr ? !mMutex->Release() : !mSemaphore->Release();
  }
  // Several units may be inside a semaphore at once: only a mutex keeps the
  // two words.
  bool Exclusive() const {
    return mMutex != nullptr;
  }

 private:
  std::string mName;
  std::unique_ptr<Mutex> mMutex;
  std::unique_ptr<Semaphore> mSemaphore;
};

void StandAsideWhileAsked() {
  if (gState->pause.load() == 0) return;
  ++gState->paused;
  while (gState->pause.load() != 0 && gState->stop.load() == 0) usleep(50);
  --gState->paused;
}

int Contender(StormLock& lock) {
  std::minstd_rand random(static_cast<unsigned int>(getpid()));
  while (gState->stop.load() == 0) {
    StandAsideWhileAsked();
    const auto started = Clock::now();
    const bool taken = lock.Take(false);
    NoteWait(started);
    if (!taken) {
      ++gState->failures;
      continue;
    }
    if (lock.Exclusive()) {
      VisitInvariant(true, random() % 4);
    } else {
      if (++gState->inside > kSemaphoreUnits) ++gState->failures;
      for (unsigned int i = random() % 4; i > 0; --i) sched_yield();
      --gState->inside;
    }
    // Holding a unit, the count is below its maximum: the release must take.
    if (!lock.Give()) {
      std::fprintf(stderr, "%d: release refused\n", static_cast<int>(getpid()));
      ++gState->failures;
    }
    ++gState->rounds;
    if (random() % 8 == 0) sched_yield();
  }
  return 0;
}

// Takes and gives back until killed, telling the driver where it is. It
// only reads the two words: a kill in the middle of writing them would
// tear them for reasons of its own.
int Victim(StormLock& lock) {
  std::minstd_rand random(static_cast<unsigned int>(getpid()));
  for (bool withoutLimit = getpid() % 2 == 0;; withoutLimit = !withoutLimit) {
    gState->victimPhase = kWaiting;
    if (!lock.Take(withoutLimit)) {
      ++gState->failures;
      continue;
    }
    // Holding from here until kLeaving: a kill between counts as holding.
    gState->victimPhase = kHolding;
    if (lock.Exclusive()) VisitInvariant(false, 0);
    for (unsigned int i = random() % 16; i > 0; --i) sched_yield();
    gState->victimPhase = kLeaving;
    lock.Give();
  }
}

int RunRole(const std::string& role, const std::string& kind, const std::string& name,
            const char* statePath) {
  gState = MapState(statePath, false);
  if (gState == nullptr) return 2;
  const RecoveryCounter counter;
  StormLock lock(kind, name);
  return role == "contender" ? Contender(lock) : Victim(lock);
}

// ---- The driver ----

struct Figures {
  int cycles = 0;
  int killedStarting = 0;
  int killedWaiting = 0;
  int killedHolding = 0;
  int killedLeaving = 0;
  uint64_t unitsRestored = 0;
  uint64_t unitsAboveMaximum = 0;
  int leftovers = 0;
  int stuck = 0;
  // Victims killed after the contenders stopped.
  int endKills = 0;
};

class Storm {
 public:
  Storm(std::string kind, int cycles, int contenders)
      : mKind(std::move(kind)),
        mName("rzstorm." + std::to_string(getpid()) + "." + mKind),
        mCycles(cycles),
        mContenders(contenders),
        mRandom(static_cast<unsigned int>(getpid() ^ Clock::now().time_since_epoch().count())) {}

  int Run();

 private:
  pid_t Start(const char* role, const std::string& name) const;
  int32_t Kill(pid_t victim);
  void RunCycle();
  void EndWithAHolderKilled();
  bool AwaitPhase(int32_t phase) const;
  void RestoreUnits();
  void TakeTheMutexLast();
  void KillTheLastHolder();
  void StopContenders();
  int Leftovers() const;
  void Report(double seconds) const;

  const std::string mKind;
  const std::string mName;
  const int mCycles;
  const int mContenders;
  std::mt19937 mRandom;
  std::string mStatePath;
  std::vector<pid_t> mContenderPids;
  // The driver's own hold, to count and restore semaphore units.
  std::unique_ptr<Semaphore> mCounter;
  // The driver's own hold of the mutex, open through the storm so that a
  // hold abandoned at its end is still there to be recovered.
  std::unique_ptr<Mutex> mMutex;
  Figures mFigures;
};

pid_t Storm::Start(const char* role, const std::string& name) const {
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return -1;
  std::string words[] = {self, role, mKind, name, mStatePath};
  char* argv[] = {words[0].data(), words[1].data(), words[2].data(),
                  words[3].data(), words[4].data(), nullptr};
  pid_t pid = -1;
  return posix_spawn(&pid, self, nullptr, nullptr, argv, environ) == 0 ? pid : -1;
}

// True once the victim reached `phase`, or false when it never does.
bool Storm::AwaitPhase(int32_t phase) const {
  const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitLimitMs);
  while (gState->victimPhase.load() < phase) {
    if (Clock::now() > deadline) return false;
    sched_yield();
  }
  return true;
}

// Kills the victim and counts it where it was; returns that phase.
int32_t Storm::Kill(pid_t victim) {
  kill(victim, SIGKILL);
  waitpid(victim, nullptr, 0);
  const int32_t phase = gState->victimPhase.load();
  switch (phase) {
    case kStarting:
      ++mFigures.killedStarting;
      break;
    case kWaiting:
      ++mFigures.killedWaiting;
      break;
    case kHolding:
      ++mFigures.killedHolding;
      break;
    default:
      ++mFigures.killedLeaving;
  }
  return phase;
}

void Storm::RunCycle() {
  gState->victimPhase = kStarting;
  const pid_t victim = Start("victim", mName);
  if (victim < 0) {
    ++mFigures.stuck;
    return;
  }
  // Where to strike: at once (still starting), once it waits, once it holds.
  const auto target = static_cast<int32_t>(mRandom() % 3);
  if (target > kStarting && !AwaitPhase(target)) ++mFigures.stuck;
  std::this_thread::sleep_for(std::chrono::microseconds(mRandom() % 200));
  Kill(victim);
  if (mCounter != nullptr) RestoreUnits();
  ++mFigures.cycles;
}

// A killed victim may have taken a unit with it. With the contenders aside,
// every unit not in the semaphore is lost: give those back, and never find
// more than the maximum.
void Storm::RestoreUnits() {
  gState->pause = 1;
  while (gState->paused.load() < mContenders || gState->inside.load() != 0) sched_yield();
  int32_t available = 0;
  while (mCounter->Wait_ms(0).IsOK()) ++available;
  if (available > kSemaphoreUnits) mFigures.unitsAboveMaximum += available - kSemaphoreUnits;
  for (int32_t unit = 0; unit < kSemaphoreUnits; ++unit) {
    if (mCounter->Release()) ++mFigures.unitsAboveMaximum;
  }
  mFigures.unitsRestored +=
      static_cast<uint64_t>(kSemaphoreUnits - std::min(available, kSemaphoreUnits));
  // At the maximum now: one more is refused.
  if (!mCounter->Release()) ++mFigures.unitsAboveMaximum;
  gState->pause = 0;
}

// With the contenders gone, victims until one dies holding the mutex: the
// end that only the driver's last take recovers.
void Storm::EndWithAHolderKilled() {
  constexpr int kMostTries = 100;
  for (int tries = 0; tries < kMostTries; ++tries) {
    gState->victimPhase = kStarting;
    const pid_t victim = Start("victim", mName);
    if (victim < 0) break;
    const bool reached = AwaitPhase(kHolding);
    ++mFigures.endKills;
    if (Kill(victim) == kHolding) return;
    if (!reached) break;
  }
  ++mFigures.stuck;
}

// The last victim may die holding the mutex after the contenders' last
// take, and nobody else would recover it: the driver takes it once more.
void Storm::TakeTheMutexLast() {
  if (mMutex == nullptr) return;
  if (!mMutex->Wait_ms(kWaitLimitMs).IsOK() || mMutex->Release()) ++gState->failures;
  mMutex.reset();
}

// The last holder of an object killed: the next creator of another object
// removes the name.
void Storm::KillTheLastHolder() {
  gState->victimPhase = kStarting;
  const pid_t victim = Start("victim", mName + ".last");
  if (victim < 0 || !AwaitPhase(kHolding)) ++mFigures.stuck;
  kill(victim, SIGKILL);
  waitpid(victim, nullptr, 0);
  bool created = false;
  const Mutex next(&created, (mName + ".next").c_str());
  if (!created) ++mFigures.stuck;
}

void Storm::StopContenders() {
  gState->stop = 1;
  const auto deadline = Clock::now() + std::chrono::milliseconds(2 * kWaitLimitMs);
  for (const pid_t pid : mContenderPids) {
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        ++mFigures.stuck;
        kill(pid, SIGKILL);
      }
      usleep(1000);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++mFigures.stuck;
  }
}

// The storm's names still in the shared folder.
int Storm::Leftovers() const {
  char mapped[ReZididAzi::platform::kSharedNameCapacity];
  int found = 0;
  for (const std::string& name : {mName, mName + ".last", mName + ".next"}) {
    if (!ReZididAzi::platform::MapSharedObjectName(name.c_str(), geteuid(), mapped)) continue;
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::path("/dev/shm") / (mapped + 1), error)) ++found;
  }
  return found;
}

void Storm::Report(double seconds) const {
  const Figures& f = mFigures;
  std::printf(
      "%s storm: cycles=%d contenders=%d killed: starting=%d waiting=%d holding=%d leaving=%d "
      "recoveries=%llu rounds=%llu longest-wait-ms=%.1f torn=%llu failures=%llu "
      "units-restored=%llu "
      "units-above-maximum=%llu end-kills=%d stuck=%d leftovers=%d seconds=%.1f\n",
      mKind.c_str(), f.cycles, mContenders, f.killedStarting, f.killedWaiting, f.killedHolding,
      f.killedLeaving, static_cast<unsigned long long>(gState->recoveries.load()),
      static_cast<unsigned long long>(gState->rounds.load()),
      static_cast<double>(gState->longestWait.load()) / 1000.0,
      static_cast<unsigned long long>(gState->torn.load()),
      static_cast<unsigned long long>(gState->failures.load()),
      static_cast<unsigned long long>(f.unitsRestored),
      static_cast<unsigned long long>(f.unitsAboveMaximum), f.endKills, f.stuck, f.leftovers,
      seconds);
  std::fflush(stdout);
}

// Logging on for every process of the storm, so that recoveries are
// recorded; ERROR only, into one file.
bool TurnLoggingOn(const std::string& folder) {
  const std::string config = folder + "/storm.logcfg";
  std::FILE* file = std::fopen(config.c_str(), "w");
  if (file == nullptr) return false;
  std::fprintf(file,
               "log4j.rootLogger=ERROR, F\n"
               "log4j.appender.F=org.apache.log4j.FileAppender\n"
               "log4j.appender.F.File=%s/storm.log\n"
               "log4j.appender.F.Append=true\n"
               "log4j.appender.F.layout=org.apache.log4j.PatternLayout\n"
               "log4j.appender.F.layout.ConversionPattern=%%m%%n\n",
               folder.c_str());
  std::fclose(file);
  return setenv("QV_LOG_CONFIG", config.c_str(), 1) == 0;
}

int Storm::Run() {
  const auto started = Clock::now();
  char folder[] = "/tmp/rzstorm.XXXXXX";
  if (mkdtemp(folder) == nullptr || !TurnLoggingOn(folder)) return 2;
  mStatePath = std::string(folder) + "/state";
  gState = MapState(mStatePath.c_str(), true);
  if (gState == nullptr) return 2;
  const RecoveryCounter counter;
  if (mKind == "semaphore") {
    mCounter =
        std::make_unique<Semaphore>(kSemaphoreUnits, kSemaphoreUnits, std::string(mName).data());
  } else {
    mMutex = std::make_unique<Mutex>(nullptr, mName.c_str());
  }
  for (int i = 0; i < mContenders; ++i) mContenderPids.push_back(Start("contender", mName));
  for (int cycle = 0; cycle < mCycles; ++cycle) RunCycle();
  StopContenders();
  mCounter.reset();
  if (mMutex != nullptr) EndWithAHolderKilled();
  TakeTheMutexLast();
  KillTheLastHolder();
  mFigures.leftovers = Leftovers();
  std::filesystem::remove_all(folder);
  Report(std::chrono::duration<double>(Clock::now() - started).count());

  const Figures& f = mFigures;
  const uint64_t recoveries = gState->recoveries.load();
  // Only a mutex is recovered: every holder killed once it held leaves one
  // abandoned hold, which a contender or at last the driver recovers, and no
  // kill leaves more than one. (A semaphore's units taken by the last
  // victim are restored in its own cycle.)
  const bool recovered =
      mKind != "mutex" || (recoveries >= static_cast<uint64_t>(f.killedHolding) &&
                           recoveries <= static_cast<uint64_t>(f.cycles + f.endKills + 1));
  const bool sound = gState->torn.load() == 0 && gState->failures.load() == 0 &&
                     f.unitsAboveMaximum == 0 && f.stuck == 0 && f.leftovers == 0 && recovered;
  return sound ? 0 : 1;
}

// ---- Releasers killed in a hand-over ----
//
// Sleepers take units of a named semaphore again and again, waiting without
// limit; releasers give units and are killed at random, also between handing
// a unit to a sleeper and waking it. Afterwards every sleeper still takes
// units: none sleeps on with a unit it was handed.

constexpr int kSleepers = 20;
constexpr int kReleasers = 4;
constexpr unsigned long long kManyUnits = 1000;

struct SleeperCounts {
  std::atomic<uint64_t> taken[kSleepers];
};

template <typename Role>
pid_t Fork(Role role) {
  const pid_t pid = fork();
  if (pid == 0) {
    role();
    _exit(0);
  }
  return pid;
}

void KillAndReap(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

int RunReleaserStorm(int kills) {
  void* mapping = mmap(nullptr, sizeof(SleeperCounts), PROT_READ | PROT_WRITE,
                       MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return 2;
  auto& counts = *new (mapping) SleeperCounts{};
  std::string name = "rzstorm." + std::to_string(getpid()) + ".releasers";
  Semaphore driver(0, kManyUnits, name.data());
  std::vector<pid_t> sleepers;
  for (std::atomic<uint64_t>& taken : counts.taken) {
    sleepers.push_back(Fork([&] {
      Semaphore semaphore(0, kManyUnits, name.data());
      for (;;) {
        if (semaphore.Wait().IsOK()) ++taken;
      }
    }));
  }
  const auto releaser = [&](unsigned int seed) {
    return Fork([&, seed] {
      Semaphore semaphore(0, kManyUnits, name.data());
      for (unsigned int i = seed;; ++i) {
        semaphore.Release();
        usleep(30 + i % 40);
      }
    });
  };
  std::vector<pid_t> releasers;
  for (unsigned int i = 0; i < kReleasers; ++i) releasers.push_back(releaser(i));
  std::minstd_rand random(static_cast<unsigned int>(getpid()));
  for (int round = 0; round < kills; ++round) {
    usleep(100 + random() % 300);
    pid_t& victim = releasers[random() % kReleasers];
    KillAndReap(victim);
    victim = releaser(static_cast<unsigned int>(round));
  }
  for (const pid_t pid : releasers) KillAndReap(pid);
  // Each sleeper now waits: the units given one by one go to each in turn.
  usleep(300000);
  uint64_t before[kSleepers];
  for (int i = 0; i < kSleepers; ++i) before[i] = counts.taken[i];
  for (int unit = 0; unit < 5 * kSleepers; ++unit) {
    driver.Release();
    usleep(2000);
  }
  usleep(300000);
  int asleep = 0;
  for (int i = 0; i < kSleepers; ++i) {
    if (counts.taken[i] == before[i]) ++asleep;
  }
  for (const pid_t pid : sleepers) KillAndReap(pid);
  std::printf("releasers storm: kills=%d sleepers=%d asleep=%d\n", kills, kSleepers, asleep);
  std::fflush(stdout);
  return asleep == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if ((command == "mutex" || command == "semaphore") && (argc == 3 || argc == 4)) {
    const int cycles = std::atoi(argv[2]);
    const int contenders = argc == 4 ? std::atoi(argv[3]) : 3;
    if (cycles < 0 || contenders < 1) return 64;
    return Storm(command, cycles, contenders).Run();
  }
  if (command == "releasers" && argc == 3) return RunReleaserStorm(std::atoi(argv[2]));
  if ((command == "contender" || command == "victim") && argc == 5 &&
      (std::strcmp(argv[2], "mutex") == 0 || std::strcmp(argv[2], "semaphore") == 0)) {
    return RunRole(command, argv[2], argv[3], argv[4]);
  }
  std::fprintf(stderr, "usage: %s mutex|semaphore CYCLES [CONTENDERS] | releasers KILLS\n",
               argv[0]);
  return 64;
}
